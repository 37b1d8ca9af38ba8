// The lumped leg writer (see the header). One writer object lives for one leg; its members are
// the state the stages share: the host collections, the running x, the rails, the equation rows
// and numbers, the shared inductance and the values carried from one position to the next.
#include "host/lumped_leg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/description_note.h"
#include "host/element_frame.h"
#include "host/element_steps.h"
#include "host/export_state.h"
#include "host/layout_measures.h"
#include "host/lumped_leg_writer_equalisers.h"
#include "host/wiring.h"
#include "numeric/guarded.h"
#include "numeric/nearly_equal.h"

namespace calvera::host {
namespace {

using detail::c_format;

constexpr int cap_kind = 2, ind_kind = 3, res_kind = 4, compound_kind = 5, port_kind = 7, ground_kind = 8,
              transformer_kind = 18, coupling_kind = 56;

int clamp_count(int n) { return std::clamp(n, 0, circuit::max_elements); }

// Every value the host gets is a double; the circuit holds extended values.
double d(long double v) { return static_cast<double>(v); }

// v moved away from zero to the next multiple of 100.
int away100(int v) { return v < 0 ? -(((-v) + 99) / 100) * 100 : ((v + 99) / 100) * 100; }

// How far above the rail a series position's second tank stands: over the one symbol of a
// lossless tank, or over the parts a lossy tank stacks above the rail.
int second_tank_rise(const circuit& c, int i) {
    const bool lossless = c.tcq[i] == 0 && c.tlq[i] == 0 && c.tr[i] == 0 && c.tcrs[i] == 0 && c.tcrp[i] == 0 &&
                          c.tlrs[i] == 0 && c.tlrp[i] == 0 && c.tcXr[i] == 0 && c.tlXr[i] == 0;
    return lossless ? 800 : 2600;
}

struct offsets {
    int side = 0, span = 1000;
};

// A compound holding one part only (its inductor or its capacitor), not drawn as a shunt tank
// with its neighbour: the part it is, with its own losses, and the compound's resistance.
bool one_part_compound(const circuit& c, int i) {
    const bool tank = c.ori[i] == circuit::shunt && c.ires[i] > 0;
    return !tank && (c.tl[i] == 0) != (c.tc[i] == 0);
}

// The one part of such a compound: its kind, value and loss values.
struct lone_part {
    int kind;
    long double value, q, rs, rp, x;
};
lone_part lone_part_of(const circuit& c, int i) {
    if (c.tc[i] != 0) return {2, c.tc[i], c.tcq[i], c.tcrs[i], c.tcrp[i], c.tcXr[i]};
    return {3, c.tl[i], c.tlq[i], c.tlrs[i], c.tlrp[i], c.tlXr[i]};
}
offsets pin_offsets(int kind, int code, long double q, long double rs, long double rp, long double par) {
    offsets o;
    element_pin_offsets(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(code), q, rs, rp, par, o.side,
                        o.span);
    return o;
}

class leg_writer {
public:
    leg_writer(schematic& s, circuit& c, std::int32_t x0, std::int32_t y0, bool with_source)
        : sch_(s), c_(c), x0_(x0), y0_(y0), with_source_(with_source), n_(clamp_count(c.nele)) {}

    bool run();

private:
    schematic& sch_;
    circuit& c_;
    const std::int32_t x0_, y0_;
    const bool with_source_;
    const int n_;
    ref<elements> elements_;
    ref<wires> wires_;

    // Plan.
    int x_ = 0, ncol_ = 0, note_y_ = 0;
    bool shared_l_on_ = false, src_table_ = false, load_table_ = false, two_rail_ = false;
    int height_ = 0, y_top_ = 0, y_bot_ = 0;
    // Numbering and equation rows.
    int elem_no_ = 0, eq_row_ = 0, eq_row1_ = 0, eq_row2_ = 0, eq_rows_ = 0, eq_y_ = 0;
    bool equal_l_ = false, equal_l2_ = false;
    int mid_pos_ = 0;
    long double l_shared_ = 0, l_shared2_ = 0;
    // Carried from position to position.
    int prev_ori_ = 4, prev2_ori_ = 4, prev_kind_ = 70;
    bool prev_after_cross_ = false;
    int coupled_x_ = 0, coupled_shift_ = 0;
    // The position.
    int prev_x_ = 0;
    bool after_cross_ = false;
    int rot_code_ = 0;
    int y_shift_ = 0;
    double l_select_ = 0;
    long double l_composite_ = 0;
    bool takes_shared_l_ = false;
    bool resonator_done_ = false, pair_top_ = false, pair_bot_ = false;
    double pair_r_ = 0, pair_r_off_ = 0, pair_r_b_ = 0, pair_r_off_b_ = 0;
    int extra_top_ = 0, extra_bot_ = 0;
    bool lead_gap_ = false;
    int lead_gap_w_ = 0;
    // Pass elements: the two previous positions' pass flags, the x of the last series position
    // that carries one, and the x of the position's element after a lead gap.
    bool prev_pas_ = false, prev2_pas_ = false;
    int pas_series_x_ = 0, x_elem_ = 0;
    // The bridging arm's element number, and the pass resistor's x and the pair width it spans,
    // of the current position (read by its bottom-rail copies).
    int pass_no_ = 10000, res_x_ = 0, res_span_ = 1300;
    // Table-held pass elements: their rows above the top rail and below the bottom rail, the
    // count of rows still stacked, the right-pin x of each open element by its table slot, and
    // whether the position's table-held element has its "Cp%d"/"Lp%d" equation.
    int pas_ext1_ = 500, pas_ext2_ = 500, pas_count_ = 1;
    int pas_x_top_[circuit::positions] = {}, pas_x_bot_[circuit::positions] = {};
    bool table_pass_named_ = false;
    // A shunt tank: its second part's x and the lower end of its resistor (0: no tank).
    bool shunt_tank_ = false;
    int x_second_ = 0, y_tail_ = 0;

    const param& prm() const { return c_.param; }
    double unit(int kind) const { return host_export.unit_factor(kind); }

    // ---- host calls
    void element(int kind, std::int32_t x, std::int32_t y, int code, std::initializer_list<std::pair<int, double>> v,
                 std::int32_t number = 0, int flag = 0) {
        add_orvex_element(*elements_, *wires_, element_request::of(kind, x, y, code, v, c_.param, number, flag));
    }
    void wire(int x1, int y1, int x2, int y2) { add_orvex_wire(x1, y1, x2, y2, *wires_); }
    // One tunable equation: the text, the value v it shows; limits 1.1 and 0.9 times v as they
    // come (a negative value keeps its order).
    void equation(const std::string& text, int x, int y, double v, bool tunable_only = false) {
        const ref<equations> eqs = sch_.equations();
        if (!eqs) return;
        const ref<host::equation> e = eqs->add(text, x, y);
        note_y_ = std::min(note_y_, y);
        if (!e) return;
        e->set_tune(true);
        if (tunable_only) return;
        e->set_optimize(true);
        e->set_constrained(true);
        e->set_upper_bound(1.1 * v);
        e->set_lower_bound(0.9 * v);
    }
    int row_y(int row) const { return (row - eq_rows_) * 100 + eq_y_; }

    // ---- stages
    void source_end();
    void layout_plan();
    void begin_position(int& i);
    bool number_position(int i);
    void value_equations(int i);
    void q_equations_numbered();
    void q_equations_unnumbered();
    void placement_state(int i);
    bool takes_shared_at(int k) const;
    void pair_state(int i);
    bool pair_inductor_shared(int i) const;
    void resonators(int i);
    void shunt_tank(int i);
    void one_part_tank(int i);
    void second_tank(int i, int x_element);
    void bridging_arm(int i);
    void pass_resistor(int i);
    int table_slot(int i) const;
    void open_table_pass(int i);
    void close_table_pass(int i);
    void bottom_pass_copies(int i);
    void plain_element(int i);
    void coupled_block(int i);
    void width_step(int i);
    void shunt_wiring(int i);
    void bottom_copy(int i);
    void end_position(int& i);
    void load_end();
};

bool leg_writer::run() {
    elements_ = sch_.elements();
    wires_ = sch_.wires();
    if (!elements_ || !wires_) return false;
    ncol_ = c_.collapsed_element_count();
    note_y_ = y0_;
    // A table whose import did not succeed in this export leaves a plain port of the resistance.
    src_table_ = (c_.lzmode || c_.ntabzs >= 0) && !host_export.orvex_port1_data_name.empty();
    load_table_ = (c_.lzmode || c_.ntabzl >= 0) && !host_export.orvex_port2_data_name.empty();
    two_rail_ = lumped_has_shunt_pairs(c_);
    height_ = lumped_schematic_height(c_);
    y_top_ = y0_;
    y_bot_ = y0_ + height_;
    x_ = x0_;
    if (with_source_) source_end();
    layout_plan();
    for (int k = 0; k < circuit::positions; ++k) c_.orvex_part_numbers[k] = 0;
    int i = 1;
    while (i <= n_) {
        begin_position(i);
        if (i > n_) break;
        // Where an element refers to a shared inductance is settled before its equations, so that
        // an equation is left out exactly where no element names it.
        placement_state(i);
        pair_state(i);
        if (number_position(i)) value_equations(i);
        else q_equations_unnumbered();
        resonators(i);
        if (!resonator_done_ && c_.typ[i] != compound_kind) plain_element(i);
        if (table_slot(i) >= 0) open_table_pass(i);
        if (i >= 2) close_table_pass(i);
        if (c_.ori[i] == circuit::shunt) shunt_wiring(i);
        pass_no_ = eq_row_ + 10000;
        if (prev2_pas_) bridging_arm(i);
        res_span_ = 1300;
        res_x_ = x_;
        if (c_.lpas[i] && c_.pastyp[i] == res_kind && c_.ires[i] > 0) pass_resistor(i);
        bottom_copy(i);
        end_position(i);
    }
    if (n_ >= 1 && c_.ori[n_] == circuit::series) x_ += 1000;
    detail::equaliser_frame eq{*elements_, *wires_, c_, x_, y_top_, y_bot_, two_rail_};
    detail::write_lumped_equalisers(eq);
    x_ = eq.x;
    y_bot_ = eq.y_bot;
    load_end();
    return true;
}

// ---- source end and plan ------------------------------------------------------------------

void leg_writer::source_end() {
    const bool single_ended = c_.orvex_discretes.leg_graphs != 0;
    double r_src = d(std::max(c_.rg, 1e-9L));
    if (c_.cbal && single_ended) {
        element(ground_kind, x0_, y_bot_, 1, {{1, 0}});
        r_src += d(c_.brg);
    }
    if (!src_table_) {
        element(port_kind, x0_, y_top_, 1, {{1, 0}, {2, r_src}});
        if (c_.cbal && !single_ended) element(port_kind, x0_, y_bot_, 1, {{1, 0}, {2, d(c_.brg)}});
    } else {
        element(port_kind, x0_, y_top_, 1, {{1, 0}, {2, r_src}, {3, 1}, {4, 1}});
        if (c_.cbal && !single_ended) element(port_kind, x0_, y_bot_, 1, {{1, 0}, {2, r_src}, {3, 1}, {4, 1}});
    }
    if (two_rail_ && !c_.cbal && !(c_.lcross && c_.ifirstcross == 1)) element(ground_kind, x0_, y_bot_, 1, {});
}

void leg_writer::layout_plan() {
    const param& p = prm();
    eq_y_ = -1000;
    if (p.qcap != 0 || p.qind != 0) eq_y_ = -1500;
    if (p.rscap != 0 || p.rsind != 0) eq_y_ -= 500;
    if (p.rpcap != 0 || p.rpind != 0) eq_y_ -= 500;
    if (p.Xcap != 0 || p.Xind != 0) eq_y_ -= 500;
    eq_rows_ = 0;
    const int ncol = std::clamp(ncol_, 0, n_);
    if (c_.lsym) {
        eq_rows_ = 1;
        for (int k = 2; k <= ncol; ++k)
            if (c_.ori[k] != c_.ori[k - 1] || c_.ires[k] >= 0 || c_.lquadpas[k] || (k > 3 && c_.lquadpas[k - 3]))
                ++eq_rows_;
    }
    const bool multiplexer = p.diplex || p.diplex2;
    equal_l_ = c_.lequalind && !c_.altcir && !c_.mod && !c_.lcross && !multiplexer && !p.lamatchz;
    equal_l2_ = equal_l_ && p.norder % 2 == 0 && c_.rzig && !c_.mod && !c_.lcross &&
                (c_.lzig || p.itype <= 3 || p.itype == 12);
    mid_pos_ = ncol / 2;
    for (int i = 1; i <= ncol - 1; ++i)
        if (c_.typ[i - 1] == c_.typ[i] && c_.typ[i] == c_.typ[i + 1] && c_.ori[i] != c_.ori[i - 1] &&
            c_.ori[i] != c_.ori[i + 1]) {
            mid_pos_ = i;
            break;
        }
    l_shared_ = 0;
    l_shared2_ = 0;
    const auto doubled = [&](int i, long double v) {
        return c_.ori[i] == circuit::series && c_.lbal[i] ? 2 * v : v;
    };
    // The inductance of an inductor or a compound position, doubled for a balanced series one.
    const auto own_inductance = [&](int i) { return doubled(i, c_.typ[i] == ind_kind ? c_.siz[i] : c_.tl[i]); };
    if (equal_l_) {
        for (int i = 1; i <= ncol; ++i) {
            if ((p.itype >= 4 && p.itype <= 6) && !c_.lzig) {
                if (c_.typ[i] != compound_kind) continue;
                if (i + 1 < circuit::positions && c_.typ[i + 1] == ind_kind) l_shared_ = doubled(i + 1, c_.siz[i + 1]);
                else if (i + 2 < circuit::positions && c_.typ[i + 2] == ind_kind)
                    l_shared_ = doubled(i + 2, c_.siz[i + 2]);
                break;
            }
            if (c_.typ[i] == ind_kind || c_.typ[i] == compound_kind) {
                l_shared_ = own_inductance(i);
                break;
            }
        }
        if (l_shared_ != 0) {
            shared_l_on_ = true;
            const double v = d(l_shared_) / unit(3);
            const int y = row_y(0);
            if (equal_l2_) equation(c_format("L1=%.12g", v), 1400, y - 100, v);
            else equation(c_format("L0=%.12g", v), 1400, y, v);
        }
    }
    if (equal_l2_) {
        for (int i = ncol; i >= 1; --i) {
            if (c_.typ[i] == ind_kind || c_.typ[i] == compound_kind) {
                l_shared2_ = own_inductance(i);
                break;
            }
        }
        if (l_shared2_ != 0) {
            shared_l_on_ = true;
            const double v = d(l_shared2_) / unit(3);
            equation(c_format("L2=%.12g", v), 1400, row_y(0), v);
        }
    }
    if (c_.lcapgnd && !c_.altcir && !c_.mod &&
        (!multiplexer || (p.diplex && p.diplo) || (p.diplex2 && p.dipmid))) {
        const double v = d(c_.CapGnd) / unit(2);
        equation(c_format("C0=%.12g", v), 1400, row_y(0), v);
    }
    // Second tanks above series positions move the rows up, clear of the tank's row.
    int rise = 0;
    for (int i = 1; i <= n_; ++i)
        if (c_.typ[i] == compound_kind && c_.ltank2[i] && c_.ori[i] == circuit::series)
            rise = std::max(rise, second_tank_rise(c_, i) + 100);
    eq_y_ -= rise;
    note_y_ -= rise;
    // Pass elements move the rows of the element loop up.
    for (int i = 1; i <= n_; ++i)
        if ((c_.lpas[i] && i < ncol_) || c_.ipas[i] != 0) {
            eq_y_ -= 900;
            note_y_ -= 500;
            break;
        }
    for (int i = 1; i <= n_; ++i)
        if (c_.ipas[i] != 0) note_y_ -= 300;
    // Rows of the table-held pass elements: clear of the widest of them and of the side branches
    // of the positions they start from.
    pas_ext1_ = pas_ext2_ = 500;
    pas_count_ = 1;
    int a1 = 0, a2 = 0;
    for (int i = 1; i <= n_ - 1; ++i) {
        const int k = table_slot(i);
        if (k < 0) continue;
        ++pas_count_;
        const int side =
            pin_offsets(c_.xpastyp[k], 1, c_.xpassizq[k], c_.xpassizrs[k], c_.xpassizrp[k], c_.xpassizXr[k]).side;
        a1 = std::max(a1, side);
        if (c_.lbal[i] || c_.lbal2[i]) a2 = std::max(a2, side);
    }
    pas_ext1_ += a1;
    pas_ext2_ += a2;
    for (int i = 1; i <= n_ - 1; ++i) {
        if (table_slot(i) < 0 || (c_.ori[i] != circuit::series && c_.ori[i + 1] != circuit::series)) continue;
        const int k = c_.ori[i] == circuit::shunt && c_.ori[i + 1] == circuit::series ? i + 1 : i;
        a1 = std::max(a1, pin_offsets(c_.typ[i], 1, c_.sizq[k], c_.sizrs[k], c_.sizrp[k], c_.sizXr[k]).side);
        if (c_.lbal[i] || c_.lbal2[i])
            pas_ext2_ = std::max(pas_ext2_,
                                 pin_offsets(c_.typ[i], 1, c_.bsizq[k], c_.bsizrs[k], c_.bsizrp[k], c_.bsizXr[k]).side);
    }
    pas_ext1_ += a1;
    pas_ext2_ += a2;
    if (!c_.lsym && !c_.mod && !multiplexer) eq_rows_ = ncol_;
    // l_composite: the inductance beside the ladder's first compound position.
    l_composite_ = 0;
    if (equal_l_ && !c_.lzig)
        for (int k = 1; k <= n_; ++k)
            if (c_.typ[k] == compound_kind) {
                if (k + 1 < circuit::positions && c_.typ[k + 1] == ind_kind) l_composite_ = c_.siz[k + 1];
                if (k + 2 < circuit::positions && c_.typ[k + 2] == ind_kind) l_composite_ = c_.siz[k + 2];
                break;
            }
}

// ---- position head, numbering and equations ------------------------------------------------

void leg_writer::begin_position(int& i) {
    prev_x_ = x_;
    table_pass_named_ = false;
    after_cross_ = c_.lcross && c_.icross != 0 && i > c_.ilastcross &&
                   (c_.ori[i] == circuit::shunt || c_.lbal[i] || c_.lbal2[i]);
    if (i > ncol_) shared_l_on_ = false;
    if (i == 1 && c_.ori[1] == circuit::shunt && !c_.compensate && prm().diplex && prm().diptype > 0) i = 2;
    if (i > n_) return;
    rot_code_ = c_.ori[i] == circuit::shunt ? 2 : 3;
    resonator_done_ = false;
    if (i > 1 && !(c_.ori[i - 1] == circuit::shunt && c_.ori[i] == circuit::series)) x_ += 1000;
}

bool leg_writer::number_position(int i) {
    if (i > ncol_ || (c_.icoup[i] > 0 && !c_.lquadpas[i]) || (i > 2 && c_.icoup[i] < 0 && !c_.lquadpas[i - 2])) {
        eq_row_ = eq_row1_ = eq_row2_ = 0;
    }
    const auto coupled_unquad = [&](int k) {
        return c_.icoup[k] != 0 && !((c_.icoup[k] > 0 && c_.lquadpas[k]) ||
                                     (k > 2 && c_.icoup[k] < 0 && c_.lquadpas[k - 2]));
    };
    const bool unnumbered = (!c_.lsym && c_.mod) || coupled_unquad(i) ||
                            (c_.icoup[i] != 0 && i > 1 && coupled_unquad(i - 1)) || i > ncol_ || c_.xcoup[i];
    if (unnumbered) return false;
    if (c_.ires[i] >= 0) ++elem_no_;
    const auto mirror = [&](int k) { return k <= eq_rows_ / 2 + 1 ? k : k - eq_rows_ - 1; };
    if (c_.lsym) eq_row_ = mirror(elem_no_);
    else if (!prm().diplex && !prm().diplex2) eq_row_ = elem_no_;
    eq_row1_ = mirror(elem_no_ + 1);
    eq_row2_ = mirror(elem_no_ + 2);
    return true;
}

void leg_writer::value_equations(int i) {
    {
        const ref<equations> eqs = sch_.equations();
        if (!eqs) return;
    }
    if (eq_row_ > 0) {
        const int y = row_y(eq_row_);
        const int typ = c_.typ[i];
        // The inductance an element places refers to the shared variable: its own equation is
        // then left out, and only then.
        bool own_shared = false;
        if (typ == ind_kind) own_shared = c_.ires[i] > 0 && pair_top_ ? pair_inductor_shared(i) : takes_shared_l_;
        if (typ == compound_kind) own_shared = takes_shared_l_;
        const bool tank = typ == compound_kind && c_.ori[i] == circuit::shunt && c_.ires[i] > 0 &&
                          (c_.tc[i] == 0 || c_.tl[i] == 0);
        // A shunt tank or a compound of one part: its missing member has no equation.
        const bool lone_member = tank || (typ == compound_kind && one_part_compound(c_, i));
        const auto main_equation = [&](int kind, long double v, int x) {
            const int n = eq_row_;
            double shown = 0;
            switch (kind) {
                case cap_kind:
                    shown = d(v) / unit(2);
                    equation(c_format("C%d=%.12g", n, shown), x, y, shown);
                    break;
                case ind_kind:
                    shown = d(v) / unit(3);
                    equation(c_format("L%d=%.12g", n, shown), x, y, shown);
                    break;
                case res_kind:
                    shown = d(v) / unit(4);
                    equation(c_format("R%d=%.12g", n, shown), x, y, shown);
                    break;
                default: break;
            }
        };
        const bool skip = typ != compound_kind && c_.siz[i] == 0;
        if (!skip) {
            if (c_.ires[i] >= 0 && !own_shared) {
                if (typ == coupling_kind) {
                    const long double m = sqrt_abs(c_.siz[i - 1] * c_.siz[i + 1]);
                    // Neighbouring inductances that multiply to zero give no coefficient.
                    if (c_.siz[i - 1] * c_.siz[i + 1] > 0 && m != 0) {
                        const double k = d(c_.siz[i] / m);
                        equation(c_format("K%d=%.12g", eq_row_, k), 1400, y, k);
                    }
                } else if (typ == compound_kind) {
                    if (!(lone_member && c_.tl[i] == 0)) main_equation(ind_kind, c_.tl[i], 1400);
                } else {
                    main_equation(typ, c_.siz[i], 1400);
                }
                // The pass element the position carries, its own or the table-held one: "Cp%d"
                // or "Lp%d" beside the main value.
                int pass_kind = 0;
                long double pass_value = 0;
                if (c_.lpas[i] && (c_.lquadpas[i] || i < ncol_)) {
                    pass_kind = c_.pastyp[i];
                    pass_value = c_.passiz[i];
                } else if (table_slot(i) >= 0) {
                    pass_kind = c_.xpastyp[table_slot(i)];
                    pass_value = c_.xpassiz[table_slot(i)];
                    table_pass_named_ = pass_kind == cap_kind || pass_kind == ind_kind;
                }
                if (pass_kind == cap_kind) {
                    const double v = d(pass_value) / unit(2);
                    equation(c_format("Cp%d=%.12g", eq_row_, v), 2400, y, v);
                } else if (pass_kind == ind_kind) {
                    const double v = d(pass_value) / unit(3);
                    equation(c_format("Lp%d=%.12g", eq_row_, v), 2400, y, v);
                }
            }
            if (c_.ires[i] > 0 && i + 1 <= n_ && (c_.typ[i + 1] == cap_kind || c_.typ[i + 1] == ind_kind)) {
                const bool partner_shared =
                    c_.typ[i + 1] == ind_kind && (pair_top_ ? pair_inductor_shared(i) : takes_shared_at(i + 1));
                if (!partner_shared) main_equation(c_.typ[i + 1], c_.siz[i + 1], 2400);
            }
            if (typ == compound_kind && !(lone_member && c_.tc[i] == 0)) main_equation(cap_kind, c_.tc[i], 2400);
            // A compound's second tank: its own pair "Lt%d", "Ct%d" beside the position's values.
            if (typ == compound_kind && c_.ltank2[i]) {
                const double l2 = d(c_.tl2[i]) / unit(3), c2 = d(c_.tc2[i]) / unit(2);
                equation(c_format("Lt%d=%.12g", eq_row_, l2), 3400, y, l2);
                equation(c_format("Ct%d=%.12g", eq_row_, c2), 4400, y, c2);
            }
        }
    }
    q_equations_numbered();
}

void leg_writer::q_equations_numbered() {
    if (elem_no_ != 1) return;
    const param& p = prm();
    const int y = row_y(eq_row_) + 100;
    if (p.qind != 0 && !host_export.orvex_ind_q_written) {
        const ref<equations> eqs = sch_.equations();
        if (eqs) {
            const ref<host::equation> e = eqs->add(c_format("%s=%.4g", "ind_q", p.qind), 4400, y);
            note_y_ = std::min(note_y_, y - 100);
            if (e) {
                e->set_tune(true);
                host_export.orvex_ind_q_written = true;
            }
        }
    }
    if (p.qcap != 0 && !host_export.orvex_cap_q_written) {
        const ref<equations> eqs = sch_.equations();
        if (eqs) {
            const ref<host::equation> e = eqs->add(c_format("%s=%.4g", "cap_q", p.qcap), p.qind == 0 ? 4400 : 5400, y);
            note_y_ = std::min(note_y_, y);
            if (e) {
                e->set_tune(true);
                host_export.orvex_cap_q_written = true;
            }
        }
    }
}

void leg_writer::q_equations_unnumbered() {
    const param& p = prm();
    const bool ind = p.qind != 0 && !host_export.orvex_ind_q_written;
    const bool cap = p.qcap != 0 && !host_export.orvex_cap_q_written;
    if (!ind && !cap) return;
    const ref<equations> eqs = sch_.equations();
    if (!eqs) return;
    const int x = c_.lcross ? 4000 : 0;
    const int y = eq_y_ - 200;
    if (ind) {
        const ref<host::equation> e = eqs->add(c_format("%s=%.4g", "ind_q", p.qind), x, y);
        note_y_ = std::min(note_y_, y);
        if (e) {
            e->set_tune(true);
            host_export.orvex_ind_q_written = true;
        }
    }
    if (cap) {
        const int yc = y + (p.qind != 0 ? 100 : 0);
        const ref<host::equation> e = eqs->add(c_format("%s=%.4g", "cap_q", p.qcap), x, yc);
        note_y_ = std::min(note_y_, yc);
        if (e) {
            e->set_tune(true);
            host_export.orvex_cap_q_written = true;
        }
    }
}

// ---- placement state ---------------------------------------------------------------------------

void leg_writer::placement_state(int i) {
    y_shift_ = 0;
    if (two_rail_ && c_.ori[i] == circuit::shunt) {
        int v = y_bot_ - y_top_ - lumped_element_width(c_, i);
        if (c_.icoup[i] == 0) v /= 2;
        y_shift_ = away100(v);
    }
    l_select_ = equal_l2_ ? (i < mid_pos_ ? 1 : 2) : 0;
    if (two_rail_ && shared_l_on_ && c_.ori[i] == circuit::series) l_select_ = l_select_ == 0 ? -1000 : -l_select_;
    takes_shared_l_ = takes_shared_at(i);
}

// Whether the element of position k takes the shared inductance instead of its own.
bool leg_writer::takes_shared_at(int k) const {
    if (k > ncol_ || k > n_ || c_.lres || c_.newele[k] || !shared_l_on_) return false;
    const bool halved = c_.ori[k] == circuit::series && (c_.lbal[k] || c_.lbal2[k]);
    const long double l_here = halved ? l_shared_ / 2 : l_shared_;
    const long double l2_here = halved ? l_shared2_ / 2 : l_shared2_;
    const auto near = [&](long double v) {
        return nearly_equal(v, l_here, 0.000001) || (equal_l2_ && nearly_equal(v, l2_here, 0.000001));
    };
    if (c_.typ[k] == ind_kind && !c_.alt[k] && near(c_.siz[k])) return true;
    if (c_.typ[k] == compound_kind && !c_.tlalt[k] && near(c_.tl[k])) return true;
    return false;
}

// ---- pair and compound resonators ------------------------------------------------------------

void leg_writer::pair_state(int i) {
    pair_r_ = pair_r_off_ = pair_r_b_ = pair_r_off_b_ = 0;
    extra_top_ = extra_bot_ = 0;
    pair_top_ = pair_bot_ = false;
    const auto lc = [](int t) { return t == cap_kind || t == ind_kind; };
    const bool pair_kinds = i != n_ && c_.ires[i] > 0 && lc(c_.typ[i]) && lc(c_.typ[i + 1]);
    const bool series_pair = c_.ori[i] == 1 || c_.ori[i] == 3;
    if (pair_kinds) {
        if (!series_pair) {
            pair_r_ = d(par_combine(c_.sizrp[i], c_.sizrp[i + 1]));
            pair_r_off_ = d(std::fabs(c_.sizrs[i]) + std::fabs(c_.sizrs[i + 1]));
        } else {
            pair_r_ = d(c_.sizrs[i] + c_.sizrs[i + 1]);
            pair_r_off_ = d(std::fabs(c_.sizrp[i]) + std::fabs(c_.sizrp[i + 1]));
            if (c_.lbal[i]) {
                pair_r_b_ = d(c_.bsizrs[i] + c_.bsizrs[i + 1]);
                pair_r_off_b_ = d(std::fabs(c_.bsizrp[i]) + std::fabs(c_.bsizrp[i + 1]));
            }
        }
        const bool differ = c_.typ[i] != c_.typ[i + 1];
        pair_top_ = differ && pair_r_off_ == 0 && c_.sizXr[i] == 0 && c_.sizXr[i + 1] == 0 &&
                    (pair_r_ == 0 || (c_.sizq[i] == 0 && c_.sizq[i + 1] == 0));
        pair_bot_ = differ && pair_r_off_b_ == 0 && (pair_r_b_ == 0 || (c_.bsizq[i] == 0 && c_.bsizq[i + 1] == 0));
        if (pair_top_ != pair_bot_) pair_top_ = pair_bot_ = false;
        if (c_.ires[i] >= 1 && series_pair) {
            if (pair_top_) extra_top_ = pair_r_ != 0 ? 800 : 300;
            if (pair_bot_) extra_bot_ = pair_r_b_ != 0 ? 800 : 300;
        }
    }
}

// Whether the inductor of the pair opened at i, drawn as one resonator, refers to the shared
// inductance.
bool leg_writer::pair_inductor_shared(int i) const {
    const int lpos = c_.typ[i] == cap_kind ? i + 1 : i;
    if (takes_shared_l_ && nearly_equal(c_.siz[lpos], l_composite_, 1e-5)) return shared_l_on_;
    const long double lh = c_.lbal[lpos] && c_.ori[lpos] == circuit::series ? c_.siz[lpos] / 2 : c_.siz[lpos];
    return shared_l_on_ &&
           (c_.lzig || prm().itype < 4 || prm().itype == 12 || nearly_equal(l_composite_, lh, 1e-5));
}

void leg_writer::resonators(int i) {
    // Lead gap in front of a balanced series element after a lossy shunt one.
    lead_gap_ = false;
    if (i > 1 && c_.lbal[i] && c_.ori[i] == circuit::series && prev_ori_ == circuit::shunt &&
        prev_kind_ != compound_kind && c_.sizq[i - 1] != 0) {
        const bool bottom_q = c_.typ[i] == compound_kind
                                  ? (c_.btlq[i] != 0 || c_.btcq[i] != 0)
                                  : (c_.bsizq[i] != 0 || (c_.ires[i] > 0 && i + 1 <= n_ && c_.bsizq[i + 1] != 0));
        lead_gap_ = bottom_q;
    }
    lead_gap_w_ = lead_gap_ ? 800 : 0;
    if (lead_gap_) {
        x_ += 800;
        wire(x_ - 800, y_top_, x_, y_top_);
        if (two_rail_) wire(x_ - 800, y_bot_, x_, y_bot_);
    }
    c_.orvex_part_numbers[i] = std::abs(eq_row_);
    x_elem_ = x_;
    if (c_.lpas[i] && c_.ori[i] == circuit::series) pas_series_x_ = x_;
    shunt_tank_ = false;
    x_second_ = x_;
    y_tail_ = 0;

    if (pair_top_ && c_.ires[i] > 0) {
        // One resonator for the pair; both positions answer to one number.
        resonator_done_ = true;
        c_.orvex_part_numbers[i + 1] = c_.orvex_part_numbers[i];
        const int cpos = c_.typ[i] == cap_kind ? i : i + 1;
        const int lpos = c_.typ[i] == cap_kind ? i + 1 : i;
        const bool flag = pair_inductor_shared(i);
        const double l_value = flag ? l_select_ : d(c_.siz[lpos]);
        element(compound_kind, x_, y_top_ + y_shift_, rot_code_,
                {{1, d(c_.wo[i])}, {2, d(c_.siz[cpos])}, {3, d(c_.sizq[cpos])}, {4, l_value},
                 {5, d(c_.sizq[lpos])}, {6, pair_r_}},
                eq_row_, flag ? 1 : 0);
        return;
    }
    if (c_.typ[i] == compound_kind && c_.ori[i] == circuit::shunt && c_.ires[i] > 0 &&
        (c_.tc[i] == 0 || c_.tl[i] == 0)) {
        shunt_tank(i);
        return;
    }
    if (c_.typ[i] != compound_kind) return;
    // A compound position drawn as its own resonator.
    if (c_.lcross && i == c_.ifirstcross) return;
    if (one_part_compound(c_, i)) {
        one_part_tank(i);
        return;
    }
    if (c_.ori[i] == circuit::series && !lead_gap_) x_ += 500;
    const int x_element = x_;
    double r = d(c_.tr[i]);
    if (c_.tc[i] != 0 && c_.tl[i] != 0)
        r = c_.ori[i] == circuit::series ? d(par_combine3(c_.tr[i], c_.tlrp[i], c_.tcrp[i]))
                                         : d(c_.tcrs[i] + c_.tlrs[i] + c_.tr[i]);
    // A compound whose inductance matches the shared one refers to the shared variable (its own
    // "L%d" equation is not written), in every design, not only zigzag ones.
    if (takes_shared_l_ && c_.lzig)
        element(compound_kind, x_, y_top_ + y_shift_, c_.ori[i],
                {{1, d(c_.wo[i])}, {2, d(c_.tc[i])}, {3, d(c_.tcq[i])}, {4, l_select_}, {5, d(c_.tlq[i])}, {6, r}},
                eq_row_, shared_l_on_ ? 1 : 0);
    else
        element(compound_kind, x_, y_top_ + y_shift_, c_.ori[i],
                {{1, d(c_.wo[i])},
                 {2, d(c_.tc[i])},
                 {3, d(c_.tcq[i])},
                 {4, takes_shared_l_ ? l_select_ : d(c_.tl[i])},
                 {5, d(c_.tlq[i])},
                 {6, r},
                 {9, d(c_.tcrs[i])},
                 {10, d(c_.tcrp[i])},
                 {11, d(c_.tlrs[i])},
                 {12, d(c_.tlrp[i])},
                 {14, d(c_.tcXr[i])},
                 {15, d(c_.tlXr[i])}},
                eq_row_, takes_shared_l_ && shared_l_on_ ? 1 : 0);
    if (c_.ori[i] == circuit::series) {
        const offsets l = pin_offsets(ind_kind, 1, c_.tlq[i], c_.tlrs[i], c_.tlrp[i], c_.tlXr[i]);
        const offsets cc = pin_offsets(cap_kind, 1, c_.tcq[i], c_.tcrs[i], c_.tcrp[i], c_.tcXr[i]);
        extra_top_ = std::max(cc.span, l.span) - 1000;
        if (c_.lbal[i]) {
            if (c_.btlrs[i] != 0 || c_.btcrs[i] != 0) {
                const offsets bc = pin_offsets(cap_kind, 1, c_.btcq[i], c_.btcrs[i], c_.btcrp[i], c_.btcXr[i]);
                const offsets bl = pin_offsets(ind_kind, 1, c_.btlq[i], c_.btlrs[i], c_.btlrp[i], c_.btlXr[i]);
                extra_bot_ = std::max(bc.span, bl.span) - 1000;
            }
        } else {
            x_ += extra_top_;
        }
    }
    second_tank(i, x_element);
}

// The second tank of a compound position, a lossless series resonator L-C as the analysis has
// it, its parts named "Lt%d" and "Ct%d" by the position's number. Across a series position's
// tank it stands in a row above the rail, from the node before the element's lead to the node
// after its other lead (clear of the parts a lossy tank raises above the rail); under a shunt
// position's branch (tl + tc + (tl2 || tc2)) it is a parallel resonator between the branch's
// lower end and the return, which lumped_element_width counts in.
void leg_writer::second_tank(int i, int x_element) {
    if (!c_.ltank2[i]) return;
    const auto values = {std::pair<int, double>{1, d(c_.wo[i])}, {2, d(c_.tc2[i])}, {4, d(c_.tl2[i])}};
    element_request r = element_request::of(compound_kind, 0, 0, 0, values, c_.param, eq_row_);
    r.name_mark = 't';
    if (c_.ori[i] == circuit::series) {
        const int xl = x_element - 500, xr = x_element + 1500 + extra_top_;
        const int y2 = y_top_ - second_tank_rise(c_, i);
        r.x = xl + 300;
        r.y = y2;
        r.code = 3;
        add_orvex_element(*elements_, *wires_, r);
        wire(xl, y_top_, xl, y2);
        wire(xl, y2, xl + 300, y2);
        wire(xl + 1600, y2, xr, y2);
        wire(xr, y2, xr, y_top_);
        return;
    }
    r.x = x_;
    r.y = y_top_ + y_shift_ + lumped_element_width(c_, i) - 1000;
    r.code = 2;
    add_orvex_element(*elements_, *wires_, r);
}

// A compound of one part is drawn as that part, with its losses, in the place of the compound:
// a series one lies in the rail between the compound's lead ends, with the compound's
// resistance across it in a row above the rail; a shunt one stands from the top rail with the
// resistance (0 ohms when it has none or losses are off) below it. The second tank follows as for any compound. The part refers to the
// position's "C%d" or "L%d" (the shared inductance where the position takes it).
void leg_writer::one_part_tank(int i) {
    const lone_part p = lone_part_of(c_, i);
    const bool series = c_.ori[i] == circuit::series;
    const bool shared = p.kind == ind_kind && takes_shared_l_;
    element_request r = element_request::of(
        p.kind, 0, 0, series ? 1 : 0,
        {{1, d(c_.wo[i])}, {2, shared ? l_select_ : d(p.value)}, {3, d(p.q)}, {7, d(p.rs)}, {8, d(p.rp)}, {14, d(p.x)}},
        c_.param, shared ? 0 : eq_row_, shared && shared_l_on_ ? 1 : 0);
    if (shared) r.mode = eq_row_;
    const offsets o = pin_offsets(p.kind, series ? 1 : 0, p.q, p.rs, p.rp, p.x);
    const bool resistance = c_.tr[i] != 0 && !c_.nores;
    if (series) {
        if (!lead_gap_) x_ += 500;
        const int x_element = x_;
        r.x = x_;
        r.y = y_top_;
        add_orvex_element(*elements_, *wires_, r);
        extra_top_ = o.span - 1000;
        // The compound's lead ends: 500 before the part and 500 after its far pin.
        wire(x_element - 500, y_top_, x_element, y_top_);
        wire(x_element + o.span, y_top_, x_element + o.span + 500, y_top_);
        if (resistance) {
            const int yr = y_top_ - 1000 - o.side;
            const int xr = x_element + (o.span - 1000) / 2;
            element(res_kind, xr, yr, 1, {{1, d(c_.wo[i])}, {2, d(c_.tr[i])}});
            wire(x_element - 500, y_top_, x_element - 500, yr);
            wire(x_element - 500, yr, xr, yr);
            wire(xr + 1000, yr, x_element + o.span + 500, yr);
            wire(x_element + o.span + 500, yr, x_element + o.span + 500, y_top_);
        }
        if (!c_.lbal[i]) x_ += extra_top_;
        second_tank(i, x_element);
        return;
    }
    // The resistor stands below the part also at 0 ohms, as under a shunt tank: the branch
    // then fills the width the layout gives a one-part compound.
    r.x = x_;
    r.y = y_top_ + y_shift_;
    add_orvex_element(*elements_, *wires_, r);
    element(res_kind, x_, y_top_ + y_shift_ + o.span, 0, {{1, d(c_.wo[i])}, {2, resistance ? d(c_.tr[i]) : 0.0}});
    second_tank(i, x_);
}

// A shunt compound with one reactive part, resonating with the element of the next position:
// one parallel resonator standing from the top rail (or the two parts side by side where
// their losses need separate parts), with the compound's resistor hanging below it.
void leg_writer::shunt_tank(int i) {
    resonator_done_ = true;
    shunt_tank_ = true;
    const int j = i + 1;
    struct part {
        long double value, q, rs, rp, x;
        int kind;
    };
    const part own = c_.tc[i] != 0 ? part{c_.tc[i], c_.tcq[i], c_.tcrs[i], c_.tcrp[i], c_.tcXr[i], cap_kind}
                                   : part{c_.tl[i], c_.tlq[i], c_.tlrs[i], c_.tlrp[i], c_.tlXr[i], ind_kind};
    const part other{c_.siz[j], c_.sizq[j], c_.sizrs[j], c_.sizrp[j], c_.sizXr[j],
                     own.kind == cap_kind ? ind_kind : cap_kind};
    const part& cap = own.kind == cap_kind ? own : other;
    const part& ind = own.kind == ind_kind ? own : other;
    int len = 1000;
    if (cap.rs == 0 && ind.rs == 0 && cap.x == 0 && ind.x == 0 && ((cap.q == 0 && ind.q == 0) || (cap.rp == 0 && ind.rp == 0))) {
        element(compound_kind, x_, y_top_, 2,
                {{1, d(c_.wo[i])}, {2, d(cap.value)}, {3, d(cap.q)}, {4, d(ind.value)}, {5, d(ind.q)},
                 {6, d(par_combine(ind.rp, cap.rp))}},
                eq_row_);
    } else {
        element(own.kind, x_, y_top_, 0,
                {{1, d(c_.wo[i])}, {2, d(own.value)}, {3, d(own.q)}, {7, d(own.rs)}, {8, d(own.rp)}, {14, d(own.x)}},
                eq_row_);
        const offsets o1 = pin_offsets(own.kind, 0, own.q, own.rs, own.rp, own.x);
        const int x2 = x_ + o1.side + 1000;
        x_second_ = x2;
        element(other.kind, x2, y_top_, 0,
                {{1, d(c_.wo[j])}, {2, d(other.value)}, {3, d(other.q)}, {7, d(other.rs)}, {8, d(other.rp)},
                 {14, d(other.x)}},
                eq_row_);
        const offsets o2 = pin_offsets(other.kind, 0, other.q, other.rs, other.rp, other.x);
        len = std::max(o1.span, o2.span);
        wire(x2, y_top_, x2 - 1000, y_top_);
        wire(x2, y_top_ + len, x_, y_top_ + len);
        if (two_rail_) wire(x2 + o2.side, y_bot_, x_, y_bot_);
        if (o1.span < o2.span) wire(x2 - 1000, y_top_ + o1.span, x2 - 1000, y_top_ + len);
        else if (o2.span < o1.span) wire(x2, y_top_ + o2.span, x2, y_top_ + len);
        x_ = x2 + o2.side;
    }
    element(res_kind, x_second_, y_top_ + len, 0, {{1, d(c_.wo[i])}, {2, d(c_.tr[i])}});
    y_tail_ = y_top_ + len + 1000;
    // The compound's second tank, in series with the tank and its resistor: a parallel
    // resonator below the resistor, the branch's return now at its lower end.
    if (c_.ltank2[i]) {
        element_request r = element_request::of(
            compound_kind, x_second_, y_tail_, 2, {{1, d(c_.wo[i])}, {2, d(c_.tc2[i])}, {4, d(c_.tl2[i])}}, c_.param,
            eq_row_);
        r.name_mark = 't';
        add_orvex_element(*elements_, *wires_, r);
        y_tail_ += 1000;
    }
}

// The bridging arm of a bridged-T section: the pass element of position k = i - 2, drawn above
// the top rail from the left end of k's series element to the right pin of i's element.
void leg_writer::bridging_arm(int i) {
    const int k = i - 2;
    if (k < 1) return;
    int& pass_no = pass_no_;
    if (i > ncol_ || (i >= 3 && c_.newelepas[i - 2])) pass_no = 10000;
    else if (i >= 3 && !(c_.lquadpas[i - 2] && c_.lsym)) pass_no = eq_row_ + 9998;
    const bool coupled_block = c_.icoup[k] != 0 && c_.typ[i] == ind_kind;
    int sk = pin_offsets(c_.typ[k], prev2_ori_, coupled_block ? 0 : c_.sizq[k], c_.sizrs[k], c_.sizrp[k], c_.sizXr[k]).side;
    if (c_.typ[k] == ind_kind && c_.icoup[k] > 0) sk = 0;
    const bool coil_here = c_.icoup[i] != 0 && c_.typ[i] == ind_kind;
    offsets oi = pin_offsets(c_.typ[i], c_.ori[i], coil_here ? 0 : c_.sizq[i], c_.sizrs[i], c_.sizrp[i], c_.sizXr[i]);
    const bool second_coil = c_.typ[i] == ind_kind && c_.icoup[i] < 0;
    if (second_coil) oi = offsets{0, 1000};
    int hi = oi.span;
    if (c_.lbal[i]) {
        const int hb = second_coil ? 1000
                                   : pin_offsets(c_.typ[i], c_.ori[i], coil_here ? 0 : c_.bsizq[i], c_.bsizrs[i],
                                                 c_.bsizrp[i], c_.bsizXr[i]).span;
        hi = std::max(hi, hb);
    }
    int yb = y_top_ - 1000 - std::max(oi.side, sk);
    if ((yb / 50) % 2 != 0) yb -= 50;
    const int hp = pin_offsets(c_.pastyp[k], 1, c_.passizq[k], c_.passizrs[k], c_.passizrp[k], c_.passizXr[k]).span;
    const int xr = x_elem_ + hi;
    int xb = pas_series_x_ + (xr - pas_series_x_ - hp) / 2;
    if ((xb / 50) % 2 != 0) xb += 50;
    element(c_.pastyp[k], xb, yb, 1,
            {{1, d(c_.paswo[k])}, {2, d(c_.passiz[k])}, {3, d(c_.passizq[k])}, {7, d(c_.passizrs[k])},
             {8, d(c_.passizrp[k])}, {11, 1.0}, {14, d(c_.passizXr[k])}},
            pass_no);
    wire(xb, yb, pas_series_x_, yb);
    wire(pas_series_x_, yb, pas_series_x_, y_top_);
    wire(xb + hp, yb, xr, yb);
    wire(xr, yb, xr, y_top_);
}

// A resistor across a series resonator pair, above the top rail over the pair's width. No
// equation defines a pass resistor's variable, so its value is written as a number.
void leg_writer::pass_resistor(int i) {
    const auto width = [&](const long double* q, const long double* rs, const long double* rp, const long double* x) {
        const int ci = c_.typ[i] == cap_kind ? cap_kind : ind_kind;
        const int cn = ci == cap_kind ? ind_kind : cap_kind;
        if (rp[i] != 0 || rp[i + 1] != 0 || ((q[i] != 0 || q[i + 1] != 0) && (rs[i] != 0 || rs[i + 1] != 0)))
            return pin_offsets(ci, c_.ori[i], q[i], rs[i], rp[i], x[i]).span +
                   pin_offsets(cn, c_.ori[i + 1], q[i + 1], rs[i + 1], rp[i + 1], x[i + 1]).span;
        return rs[i] != 0 || rs[i + 1] != 0 ? 1800 : 1300;
    };
    int w = width(c_.sizq, c_.sizrs, c_.sizrp, c_.sizXr);
    if (two_rail_) w = std::max(w, width(c_.bsizq, c_.bsizrs, c_.bsizrp, c_.bsizXr));
    int& res_x = res_x_;
    res_span_ = w;
    res_x = w / 2 + pas_series_x_ - 500;
    if ((res_x / 50) % 2 != 0) res_x -= 50;
    const int yr = y_top_ - 1000;
    element(res_kind, res_x, yr, 1, {{1, d(c_.paswo[i])}, {2, d(c_.passiz[i])}, {11, 1.0}}, 10000);
    wire(res_x, yr, pas_series_x_, yr);
    wire(pas_series_x_, yr, pas_series_x_, y_top_);
    wire(res_x + 1000, yr, pas_series_x_ + w, yr);
    wire(pas_series_x_ + w, yr, pas_series_x_ + w, y_top_);
}

// ---- table-held pass elements and the bottom-rail copies of pass elements -------------------

// The table slot of the pass element position i opens; -1 when it opens none, or when its slot
// lies outside the table (such an element is left out, as the analysis leaves it out).
int leg_writer::table_slot(int i) const {
    if (i < 1 || i >= circuit::positions || c_.ipas[i] == 0 || !circuit::is_extra_index(c_.icr[i])) return -1;
    return c_.icr[i];
}

// A table-held pass element opened at position i: in its row above the top rail (and below the
// bottom rail on a balanced position), its left pin dropped to the rail at the position's x.
// A resistor carries its value as a number: no equation defines a pass resistor.
void leg_writer::open_table_pass(int i) {
    const int k = table_slot(i);
    const int kind = c_.xpastyp[k];
    const bool named = table_pass_named_ && eq_row_ != 0;
    --pas_count_;
    const int y = y_top_ - pas_ext1_ - 300 * pas_count_;
    element(kind, prev_x_, y, 1,
            {{1, d(c_.xpaswo[k])},
             {2, d(c_.xpassiz[k])},
             {3, d(c_.xpassizq[k])},
             {7, d(c_.xpassizrs[k])},
             {8, d(c_.xpassizrp[k])},
             {14, d(c_.xpassizXr[k])}},
            named ? eq_row_ + 10000 : 10000);
    wire(prev_x_, y, prev_x_, y_top_);
    pas_x_top_[k] =
        prev_x_ + pin_offsets(kind, 1, c_.xpassizq[k], c_.xpassizrs[k], c_.xpassizrp[k], c_.xpassizXr[k]).span;
    if (!c_.lbal[i] && !c_.lbal2[i]) return;
    const int yb = y_bot_ + pas_ext2_ + 300 * pas_count_;
    const bool same = nearly_equal(c_.xpassiz[k], c_.bxpassiz[k], 1e-4);
    element(kind, prev_x_, yb, 1,
            {{1, d(c_.bxpaswo[k])},
             {2, d(c_.bxpassiz[k])},
             {3, d(c_.bxpassizq[k])},
             {7, d(c_.bxpassizrs[k])},
             {8, d(c_.bxpassizrp[k])},
             {11, 1.0},
             {14, d(c_.bxpassizXr[k])}},
            named && same ? eq_row_ + 10000 : 10000);
    wire(prev_x_, yb, prev_x_, y_bot_);
    pas_x_bot_[k] =
        prev_x_ + pin_offsets(kind, 1, c_.bxpassizq[k], c_.bxpassizrs[k], c_.bxpassizrp[k], c_.bxpassizXr[k]).span;
}

// Closes the table-held element whose span ends at the position before i: its row runs on to
// the rail node in front of position i.
void leg_writer::close_table_pass(int i) {
    for (int j = 1; j <= i - 1; ++j) {
        const int k = table_slot(j);
        if (k < 0 || j + c_.ipas[j] != i - 1) continue;
        int xe = prev_x_;
        if (i + 1 < circuit::positions && c_.ori[i] == circuit::shunt && c_.ori[i + 1] == circuit::shunt &&
            c_.sizrs[i] == 0 && c_.sizrs[i + 1] == 0 && c_.sizXr[i] == 0 && c_.sizXr[i + 1] == 0 &&
            ((c_.sizq[i] == 0 && c_.sizq[i + 1] == 0) || (c_.sizrp[i] == 0 && c_.sizrp[i + 1] == 0)))
            xe += pin_offsets(c_.typ[i - 1], 1, c_.sizq[i - 1], c_.sizrs[i - 1], c_.sizrp[i - 1], c_.sizXr[i - 1]).span;
        wire(pas_x_top_[k], y_top_ - pas_ext1_ - 300 * pas_count_, xe, y_top_);
        if (c_.lbal[j] || c_.lbal2[j]) wire(pas_x_bot_[k], y_bot_ + pas_ext2_ + 300 * pas_count_, xe, y_bot_);
        ++pas_count_;
        return;
    }
}

// Below the bottom rail of a balanced series position: the copy of the bridging arm that ends
// here, and the copy of the resistor across the pair it opens (its value a number).
void leg_writer::bottom_pass_copies(int i) {
    if (prev2_pas_ && i >= 3) {
        const int k = i - 2;
        const bool coupled_block = c_.icoup[k] != 0 && c_.typ[i] == ind_kind;
        int sk = pin_offsets(c_.typ[k], prev2_ori_, coupled_block ? 0 : c_.bsizq[k], c_.bsizrs[k], c_.bsizrp[k],
                             c_.bsizXr[k])
                     .side;
        if (c_.typ[k] == ind_kind && c_.icoup[k] > 0 && c_.bsizrp[k] != 0 && sk == 0) sk = 1000;
        const bool coil_here = c_.icoup[i] != 0 && c_.typ[i] == ind_kind;
        int si =
            pin_offsets(c_.typ[i], c_.ori[i], coil_here ? 0 : c_.bsizq[i], c_.bsizrs[i], c_.bsizrp[i], c_.bsizXr[i])
                .side;
        if (c_.typ[i] == ind_kind && c_.icoup[i] < 0) si = 0;
        int yb = y_bot_ + 1000 + std::max(si, sk);
        if ((yb / 50) % 2 != 0) yb += 50;
        const int hp =
            pin_offsets(c_.pastyp[k], prev2_ori_, c_.bpassizq[k], c_.bpassizrs[k], c_.bpassizrp[k], c_.bpassizXr[k])
                .span;
        const int xr = x_ + 1000;
        int xb = pas_series_x_ + (xr - pas_series_x_ - hp) / 2;
        if ((xb / 50) % 2 != 0) xb += 50;
        const int number = nearly_equal(c_.passiz[k], c_.bpassiz[k], 1e-4) ? pass_no_ : 0;
        element(c_.pastyp[k], xb, yb, 1,
                {{1, d(c_.paswo[k])},
                 {2, d(c_.bpassiz[k])},
                 {3, d(c_.bpassizq[k])},
                 {7, d(c_.bpassizrs[k])},
                 {8, d(c_.bpassizrp[k])},
                 {14, d(c_.bpassizXr[k])}},
                number);
        wire(xb, yb, pas_series_x_, yb);
        wire(pas_series_x_, yb, pas_series_x_, y_bot_);
        wire(xb + hp, yb, xr, yb);
        wire(xr, yb, xr, y_bot_);
    }
    if (c_.lpas[i] && c_.pastyp[i] == res_kind && c_.ires[i] > 0) {
        const int yr = y_bot_ + 1000;
        element(res_kind, res_x_, yr, 1, {{1, d(c_.bpaswo[i])}, {2, d(c_.bpassiz[i])}, {11, 1.0}}, 0);
        wire(res_x_, yr, pas_series_x_, yr);
        wire(pas_series_x_, yr, pas_series_x_, y_bot_);
        wire(res_x_ + 1000, yr, pas_series_x_ + res_span_, yr);
        wire(pas_series_x_ + res_span_, yr, pas_series_x_ + res_span_, y_bot_);
    }
}

// ---- plain elements and coupled-coil blocks -------------------------------------------------------

void leg_writer::plain_element(int i) {
    const int y = y_top_ + y_shift_;
    const bool node_cap = c_.lcapgnd && !c_.altcir && !c_.mod && !c_.lres && !c_.alt[i] && !c_.newele[i] && i > 3 &&
                          i < ncol_ - 2 && c_.typ[i] == cap_kind && c_.ori[i] == circuit::shunt &&
                          c_.typ[i - 1] == compound_kind && c_.typ[i + 1] == compound_kind &&
                          c_.ori[i - 1] == circuit::series && c_.ori[i + 1] == circuit::series && c_.ires[i - 3] != 0 &&
                          c_.ires[i - 2] != 0 && c_.ires[i + 2] != 0 && c_.ires[i + 3] != 0;
    const auto base_values = [&](double v2) {
        element_request r;
        r.value(1) = d(c_.wo[i]);
        r.value(2) = v2;
        r.value(3) = d(c_.sizq[i]);
        r.value(4) = d(c_.tr[i]);
        r.value(5) = c_.indk[i];
        r.value(6) = c_.icoup[i];
        r.value(7) = d(c_.sizrs[i]);
        r.value(8) = d(c_.sizrp[i]);
        r.value(14) = d(c_.sizXr[i]);
        return r;
    };
    const auto place = [&](element_request r, std::int32_t number, int flag) {
        r.kind = static_cast<std::int8_t>(c_.typ[i]);
        r.x = x_;
        r.y = y;
        r.code = static_cast<std::int8_t>(c_.ori[i]);
        r.design = &c_.param;
        r.number = number;
        r.flag = static_cast<std::uint8_t>(flag);
        add_orvex_element(*elements_, *wires_, r);
    };
    if (node_cap) {
        // The common node capacitance "C0" (no width step).
        place(base_values(-1000.0), 0, 1);
    } else if (takes_shared_l_) {
        // The shared inductance "L0", "L1", "L2" or half of one (no width step).
        element_request r = base_values(l_select_);
        r.mode = eq_row_;
        place(r, 0, shared_l_on_ ? 1 : 0);
    } else {
        if (i <= n_ - 2 && c_.typ[i + 1] == coupling_kind) {
            coupled_block(i);
        } else if (i == 1 || c_.typ[i - 1] != coupling_kind) {
            prev_x_ = x_;
            element_request r = base_values(d(c_.siz[i]));
            if (i <= n_ - 2) {
                r.value(9) = d(c_.siz[i + 2]);
                r.value(10) = d(c_.sizq[i + 2]);
            }
            r.value(11) = 1.0;
            place(r, eq_row_, 0);
        }
        width_step(i);
    }
    if (c_.icoup[i] < 0 && lead_gap_ && c_.typ[i] == ind_kind)
        wire(x_ - lead_gap_w_ + 500, y_top_ + 200, x_ + 500, y_top_ + 200);
    if (after_cross_ && !prev_after_cross_ && two_rail_) {
        element(ground_kind, x_ - 800, y_bot_, 1, {{1, 1.0}});
        wire(x_ - 800, y_bot_, x_, y_bot_);
    }
}

void leg_writer::coupled_block(int i) {
    const ref<host::element> e = elements_->add("MUC2", x_, y_top_ + y_shift_, -90, -1, 0);
    if (!e) return;
    const ref<parameters> ps = e->parameters();
    if (!ps) return;
    // In a symmetric ladder the mirrored half reads the first half's values; where the position
    // has no number (a coupled pair without its own rows) the values are the block's own.
    int na = i, nk = i + 1, nb = i + 2;
    if (c_.lsym && eq_row_ != 0) {
        na = std::abs(eq_row_);
        nk = std::abs(eq_row1_);
        nb = std::abs(eq_row2_);
    }
    const auto valid = [&](int k) { return k >= 1 && k < circuit::positions; };
    if (!valid(na) || !valid(nk) || !valid(nb)) return;
    const auto tunable = [&](const char* name, double v) {
        const ref<parameter> p = ps->item(std::string(name));
        if (!p) return;
        p->set_value(v);
        p->set_tune(true);
        p->set_optimize(true);
        p->set_constrained(true);
        p->set_upper_bound(1.1 * v);
        p->set_lower_bound(0.9 * v);
    };
    const auto text = [&](const char* name, const std::string& t) {
        const ref<parameter> p = ps->item(std::string(name));
        if (p) p->set_value_text(t);
    };
    const param& p = prm();
    const double ind_q_setting = p.ltrans ? p.Tlq : p.qind;
    // The coil's loss resistance w L / Q (plus its series loss) as an expression over the coil's
    // inductance: its variable where the block is numbered, else its value, so that the text
    // never names a variable no equation defines.
    const auto loss = [&](const char* name, int k, const std::string& coil) {
        if (c_.sizq[k] == 0 && c_.sizrs[k] == 0) return;
        std::string t;
        if (c_.sizq[k] != 0) {
            if (d(c_.sizq[k]) == ind_q_setting)
                t = c_format("%.4G*", p.cutfr * unit(3) / unit(4)) + coil + "/ind_q";
            else
                t = c_format("%.4G*", p.cutfr * unit(3) / (d(c_.sizq[k]) * unit(4))) + coil;
            if (c_.sizrs[k] != 0) t += c_format(" + %.4G", d(c_.sizrs[k]) / unit(4));
        } else {
            t = c_format("%.4G", d(c_.sizrs[k]) / unit(4));
        }
        text(name, t);
    };
    const bool numbered = eq_row_ != 0;
    const auto coil = [&](int k, int number) {
        return numbered ? c_format("L%d", number) : c_format("%.4G", d(c_.siz[k]) / unit(3));
    };
    if (numbered) text("L1", coil(na, std::abs(eq_row_)));
    else tunable("L1", d(c_.siz[na]));
    loss("R1", na, coil(na, std::abs(eq_row_)));
    if (numbered) text("L2", coil(nb, nb));
    else tunable("L2", d(c_.siz[nb]));
    loss("R2", nb, coil(nb, nb));
    const long double product = c_.siz[na] * c_.siz[nb];
    if (c_.lsym && numbered) text("K1_2", c_format("K%d", nk));
    else if (numbered) text("K1_2", c_format("K%d", std::abs(eq_row_ + 1)));
    // Inductances that multiply to zero or less give no coupling coefficient.
    else if (product > 0) tunable("K1_2", d(c_.siz[nk] / sqrt_abs(product)));
}

void leg_writer::width_step(int i) {
    if (c_.ori[i] != circuit::series) return;
    const offsets top = pin_offsets(c_.typ[i], c_.ori[i], c_.sizq[i], c_.sizrs[i], c_.sizrp[i], c_.sizXr[i]);
    const bool coupled_coil = c_.typ[i] == ind_kind && c_.icoup[i] != 0;
    extra_top_ += coupled_coil ? 0 : top.span - 1000;
    if (c_.lbal[i]) {
        const offsets bot = pin_offsets(c_.typ[i], c_.ori[i], c_.bsizq[i], c_.bsizrs[i], c_.bsizrp[i], c_.bsizXr[i]);
        extra_bot_ += coupled_coil ? 0 : bot.span - 1000;
    } else {
        x_ += extra_top_;
    }
}

// ---- shunt wiring --------------------------------------------------------------------------------

void leg_writer::shunt_wiring(int i) {
    const int w = lumped_element_width(c_, i);
    const int t = y_top_;
    if (two_rail_) {
        if (c_.icoup[i] == 0) {
            // A crossing position has no drops; a shunt tank's resistor reaches down to the rail.
            if (!(c_.lcross && c_.xcoup[i])) {
                if (y_tail_ == 0) {
                    wire(x_, t, x_, t + y_shift_);
                    wire(x_, y_bot_, x_, t + y_shift_ + w);
                } else if (y_tail_ != y_bot_) {
                    wire(x_second_, y_bot_, x_second_, y_tail_);
                }
            }
        } else if (c_.icoup[i] > 0) {
            coupled_x_ = x_;
            coupled_shift_ = y_shift_;
        } else {
            const int m = std::min(coupled_shift_, y_shift_);
            const int cx = coupled_x_;
            if (c_.typ[i] == compound_kind) {
                add_orvex_wire_z_horizontal(x_, t + m, cx, t + m - 200, *wires_);
                add_orvex_wire_z_vertical(x_, t + m - 200, cx, t + m, *wires_);
                wire(x_, t, x_, t + m - 200);
                wire(cx, t, cx, t + m - 200);
            } else {
                add_orvex_wire_z_horizontal(x_, t + m - 300, cx, t + m - 500, *wires_);
                add_orvex_wire_z_vertical(x_, t + m - 500, cx, t + m - 300, *wires_);
                wire(x_, t, x_, t + m - 500);
                wire(cx, t, cx, t + m - 500);
                wire(x_, t + m, x_, t + m - 300);
                wire(cx, t + m, cx, t + m - 300);
            }
            if (y_shift_ != m) wire(x_, t + m, x_, t + y_shift_);
            if (coupled_shift_ != m) wire(cx, t + m, cx, t + coupled_shift_);
        }
        if (after_cross_ && !prev_after_cross_) element(ground_kind, x_, y_bot_, 1, {{1, 1.0}});
    } else if (!c_.xcoup[i]) {
        if (y_tail_ != 0) element(ground_kind, x_second_, y_tail_, 1, {{1, 1.0}});
        else element(ground_kind, x_, t + w, 1, {{1, 1.0}});
    }
    if (prev_ori_ == circuit::shunt && (i != c_.ilastcross || c_.lcrosstub)) {
        wire(x_, t, x_ - 1000, t);
        if (two_rail_ && (!after_cross_ || prev_after_cross_)) wire(x_, y_bot_, x_ - 1000, y_bot_);
    }
    offsets so;
    if (c_.typ[i] == compound_kind) {
        const offsets sc = pin_offsets(cap_kind, 0, c_.tcq[i], c_.tcrs[i], c_.tcrp[i], c_.tcXr[i]);
        const offsets sl = pin_offsets(ind_kind, 0, c_.tlq[i], c_.tlrs[i], c_.tlrp[i], c_.tlXr[i]);
        so.side = std::max(sc.side, sl.side);
        so.span = sc.span + sl.span;
    } else {
        so = pin_offsets(c_.typ[i], 0, c_.sizq[i], c_.sizrs[i], c_.sizrp[i], c_.sizXr[i]);
    }
    if (i > 1 && i < n_ && so.side != 0 && c_.icoup[i - 1] > 0) {
        const auto plain = [](long double q, long double rp, long double rs) { return (q == 0 && rp == 0) || rs == 0; };
        const bool top_plain = plain(c_.sizq[i - 1], c_.sizrp[i - 1], c_.sizrs[i - 1]);
        const bool bot_plain = plain(c_.bsizq[i - 1], c_.bsizrp[i - 1], c_.bsizrs[i - 1]);
        int dd = c_.lbal[i - 1] && top_plain && !bot_plain ? -500 : 500;
        wire(x_ + dd, t + 200, x_ + dd + so.side, t + 200);
        if (c_.lbal[i - 1]) {
            dd = !top_plain && bot_plain ? -500 : 500;
            wire(x_ + dd, t + so.span + 200, x_ + dd + so.side, t + so.span + 200);
        }
    }
    if (!c_.xcoup[i]) x_ += so.side;
    if (so.side != 0) {
        wire(x_, t, x_ - so.side, t);
        if (two_rail_) wire(x_, y_bot_, x_ - so.side, y_bot_);
    }
}

// ---- bottom-rail copies and the end of a position ------------------------------------------------

void leg_writer::bottom_copy(int i) {
    if (c_.lbal[i] && c_.ori[i] == circuit::series) {
        if (pair_top_ && pair_bot_ && c_.ires[i] > 0) {
            const int cpos = c_.typ[i] == cap_kind ? i : i + 1;
            const int lpos = c_.typ[i] == cap_kind ? i + 1 : i;
            const bool use = shared_l_on_ && (c_.lzig || prm().itype < 4 || prm().itype == 12 ||
                                              nearly_equal_double(d(l_composite_), d(c_.bsiz[lpos]), 1e-5));
            element(compound_kind, x_, y_bot_, rot_code_,
                    {{1, d(c_.bwo[i])}, {2, d(c_.bsiz[cpos])}, {3, d(c_.bsizq[cpos])},
                     {4, use ? l_select_ : d(c_.bsiz[lpos])}, {5, d(c_.bsizq[lpos])}, {6, pair_r_b_}},
                    eq_row_, use ? 1 : 0);
            if (extra_bot_ > extra_top_) {
                x_ += extra_bot_ - extra_top_;
                wire(x_ + extra_top_ + 500, y_top_, x_ + extra_bot_ + 500, y_top_);
            } else if (extra_bot_ < extra_top_) {
                wire(x_ + extra_bot_ + 1000, y_bot_, x_ + extra_top_ + 1000, y_bot_);
            }
        } else if (c_.typ[i] == compound_kind) {
            const double r = d(par_combine(par_combine(c_.btr[i], c_.btcrp[i]), c_.btlrp[i]));
            int drop = 0;
            offsets hc;
            if (c_.btcrs[i] != 0 || c_.btlrs[i] != 0) {
                hc = pin_offsets(cap_kind, 1, c_.btcq[i], c_.btcrs[i], c_.btcrp[i], c_.btcXr[i]);
                drop = hc.side;
                wire(x_ - 500, y_bot_, x_ - 500, y_bot_ + drop);
            }
            int number = eq_row_;
            if (eq_row_ != 0 && (!nearly_equal(c_.tc[i], c_.btc[i], 1e-4) || !nearly_equal(c_.tl[i], c_.btl[i], 1e-4)))
                number = 0;
            // The copy refers to the shared variable where the top element does (and in zigzag
            // designs); a copy of its own value is a number.
            const bool use = shared_l_on_ && (c_.lzig || (takes_shared_l_ && number != 0));
            element(compound_kind, x_, y_bot_ + drop, c_.ori[i],
                    {{1, d(c_.bwo[i])},
                     {2, d(c_.btc[i])},
                     {3, d(c_.btcq[i])},
                     {4, use ? l_select_ : d(c_.btl[i])},
                     {5, d(c_.btlq[i])},
                     {6, r},
                     {9, d(c_.btcrs[i])},
                     {10, d(c_.btcrp[i])},
                     {11, d(c_.btlrs[i])},
                     {12, d(c_.btlrp[i])},
                     {14, d(c_.btcXr[i])},
                     {15, d(c_.btlXr[i])}},
                    number, use ? 1 : 0);
            if (extra_bot_ > extra_top_) wire(x_ + 1500, y_top_, x_ + extra_bot_ + 1500, y_top_);
            else if (extra_bot_ < extra_top_) wire(x_ + 1500, y_bot_, x_ + extra_top_ + 1500, y_bot_);
            const int xc = x_;
            x_ += std::max(extra_top_, extra_bot_);
            if (extra_bot_ >= extra_top_ && extra_top_ > 0) {
                x_ += 500;
                wire(x_ + 1000, y_top_, x_ + 1500, y_top_);
                wire(x_ + 1000, y_bot_, x_ + 1500, y_bot_);
            }
            if (drop != 0) {
                const offsets hl = pin_offsets(ind_kind, 1, c_.btlq[i], c_.btlrs[i], c_.btlrp[i], c_.btlXr[i]);
                const int xr = xc + std::max(hl.span, hc.span) + 500;
                wire(xr, y_bot_, xr, y_bot_ + drop);
            }
        } else {
            bool use = shared_l_on_;
            if (c_.typ[i] == ind_kind) use = use && nearly_equal(c_.bsiz[i], l_shared_ / 2, 1e-6);
            int number = eq_row_;
            if (eq_row_ != 0 && !nearly_equal(c_.siz[i], c_.bsiz[i], 1e-4)) number = 0;
            element_request r;
            r.kind = static_cast<std::int8_t>(c_.typ[i]);
            r.x = x_;
            r.y = y_bot_;
            r.code = static_cast<std::int8_t>(c_.ori[i]);
            r.value(1) = d(c_.bwo[i]);
            r.value(2) = c_.typ[i] == ind_kind && use ? l_select_ : d(c_.bsiz[i]);
            r.value(3) = d(c_.bsizq[i]);
            r.value(4) = d(c_.btr[i]);
            r.value(5) = c_.bindk[i];
            r.value(6) = c_.icoup[i];
            r.value(7) = d(c_.bsizrs[i]);
            r.value(8) = d(c_.bsizrp[i]);
            if (i <= n_ - 2) {
                r.value(9) = d(c_.bsiz[i + 2]);
                r.value(10) = d(c_.bsizq[i + 2]);
            }
            r.value(14) = d(c_.bsizXr[i]);
            r.design = &c_.param;
            r.number = number;
            r.flag = use ? 1 : 0;
            add_orvex_element(*elements_, *wires_, r);
            const bool second_coil = c_.typ[i] == ind_kind && c_.icoup[i] < 0;
            if (c_.icoup[i] < 0 && lead_gap_ && c_.typ[i] == ind_kind)
                wire(x_ - lead_gap_w_ + 500, y_bot_ + 200, x_ + 500, y_bot_ + 200);
            if (extra_bot_ > extra_top_) {
                wire(x_ + extra_top_ + 1000, y_top_, x_ + extra_bot_ + 1000, y_top_);
                if (second_coil) wire(x_ + extra_top_ - 500, y_top_ + 200, x_ + extra_bot_ - 500, y_top_ + 200);
            } else if (extra_bot_ < extra_top_) {
                wire(x_ + extra_bot_ + 1000, y_bot_, x_ + extra_top_ + 1000, y_bot_);
                if (second_coil) wire(x_ + extra_top_ - 500, y_bot_ + 200, x_ + extra_bot_ - 500, y_bot_ + 200);
            }
            x_ += std::max(extra_top_, extra_bot_);
        }
        bottom_pass_copies(i);
    } else if (two_rail_ && !c_.lbal[i] && c_.ori[i] == circuit::series) {
        if (c_.typ[i] == compound_kind) {
            const int s = std::max(pin_offsets(ind_kind, 1, c_.tlq[i], c_.tlrs[i], c_.tlrp[i], c_.tlXr[i]).span,
                                   pin_offsets(cap_kind, 1, c_.tcq[i], c_.tcrs[i], c_.tcrp[i], c_.tcXr[i]).span);
            wire(x_ - 500 - s, y_bot_, x_ + 1500, y_bot_);
        } else if (c_.ires[i] != 0 && pair_bot_) {
            wire(x_, y_bot_, x_ + 1300, y_bot_);
        } else {
            const int h = pin_offsets(c_.typ[i], 1, c_.sizq[i], c_.sizrs[i], c_.sizrp[i], c_.sizXr[i]).span;
            wire(x_ - (h - 1000), y_bot_, x_ + 1000, y_bot_);
        }
    }
}

void leg_writer::end_position(int& i) {
    const int start_ori = c_.ori[i], start_kind = c_.typ[i];
    if (c_.ori[i] == circuit::series && c_.typ[i] == compound_kind) x_ += 500;
    if (resonator_done_ && ((pair_top_ && pair_bot_) || shunt_tank_)) {
        ++i;
        if (start_ori == circuit::series) x_ += 300;
    }
    const int k = i;
    if (c_.ori[k] == circuit::series && c_.typ[k] != compound_kind && c_.ires[k] < 0 && pair_top_ && pair_bot_ &&
        k >= 2) {
        if (c_.sizq[k] == 0 && c_.sizq[k - 1] == 0 && c_.sizrp[k] == 0 && c_.sizrp[k - 1] == 0) {
            if (c_.sizrs[k] != 0 || c_.sizrs[k - 1] != 0) x_ += 500;
        } else if (c_.bsizq[k] == 0 && c_.bsizq[k - 1] == 0 && c_.bsizrp[k] == 0 && c_.bsizrp[k - 1] == 0) {
            if (c_.bsizrs[k] != 0 || c_.bsizrs[k - 1] != 0) x_ += 500;
        }
    }
    prev_after_cross_ = after_cross_;
    prev2_ori_ = prev_ori_;
    prev_ori_ = start_ori;
    prev_kind_ = start_kind;
    prev2_pas_ = prev_pas_ && !(k >= 2 && c_.pastyp[k - 1] == res_kind);
    prev_pas_ = c_.lpas[k] != 0;
    if (k <= n_ - 2 && c_.typ[k + 1] == coupling_kind) x_ -= 700;
    i = k + 1;
}

// ---- load end ------------------------------------------------------------------------------------

void leg_writer::load_end() {
    const bool single_ended = c_.orvex_discretes.leg_graphs != 0;
    const double rl = d(c_.rl);
    const auto port = [&](int x, int y, double rz) {
        if (load_table_) element(port_kind, x, y, 3, {{1, 0}, {2, rz}, {3, 2.0}, {4, 1.0}});
        else element(port_kind, x, y, 3, {{1, 0}, {2, rz}});
    };
    if (single_ended && two_rail_) {
        element(transformer_kind, x_ + 1000, y_top_, 1, {{1, 0}, {2, 1.0}});
        wire(x_, y_top_, x_ + 1000, y_top_);
        add_orvex_wire_horizontal_first(x_, y_bot_, x_ + 1000, y_top_ + 200, *wires_);
        port(x_ + 2300, y_top_, rl);
        add_orvex_wire_horizontal_first(x_ + 2000, y_top_, x_ + 2300, y_top_, *wires_);
        element(ground_kind, x_ + 2000, y_top_ + 200, 1, {{1, 0}});
    } else {
        const double rz = two_rail_ ? rl / 2 : rl;
        bool series_link = c_.ampcomp.lacomps || c_.lcross;
        for (int i = 1; i <= n_ && !series_link; ++i) series_link = c_.ori[i] == circuit::series;
        port(x_ + 1000, y_top_, rz);
        if (series_link) {
            if (c_.lcross && c_.ilastcross == c_.nele && !c_.ampcomp.lacomp && !c_.ampcomp.lacomps) {
                if (c_.icross == 3) wire(x_ + 500, y_top_, x_ + 1000, y_top_);
            } else {
                wire(x_, y_top_, x_ + 1000, y_top_);
            }
        } else {
            element(res_kind, x_, y_top_, 1, {{1, 0}, {2, 0}});
        }
        if (two_rail_) {
            port(x_ + 1000, y_bot_, rz);
            if (series_link) wire(x_, y_bot_, x_ + 1000, y_bot_);
            else element(res_kind, x_, y_bot_, 1, {{1, 0}, {2, 0}});
        }
    }
    elements_.reset();
    wires_.reset();
    // One note per export: a multiplexer's legs leave it to the leg marked for it.
    const param& prm = c_.param;
    if ((!prm.diplex && !prm.diplex2) || prm.diplo) build_filter_description(sch_, prm, x0_, note_y_ - 1500);
}

}  // namespace

bool write_orvex_lumped_circuit(schematic& target, circuit& cir, std::int32_t x0, std::int32_t y0,
                                bool with_source) {
    return leg_writer(target, cir, x0, y0, with_source).run();
}

bool write_orvex_lumped_leg(schematic& target, circuit& cir, std::int32_t x0, std::int32_t y0, bool with_source) {
    return write_orvex_lumped_circuit(target, cir, x0, y0, with_source);
}

namespace {

constexpr const char* other_topology = "Choose Another Topology and Try Again";

// Why the host cannot draw the second tank of compound position i, or empty when it can. It is
// drawn where the analysis gives its branch a place in the drawing: across a series tank (of one
// or two parts, with or without a bottom-rail twin, which carries no second tank), under a shunt
// branch of one or two parts, and under a shunt tank (a one-part shunt compound resonating with
// the next position's part) below its resistor. Elsewhere the schematic has no place for it.
std::string second_tank_refusal(const circuit& c, int i) {
    if (c.tl[i] == 0 && c.tc[i] == 0)
        return "A Second Tank Beside a Tank With No Inductor and No Capacitor Has No Tavik Drawing";
    if (c.xcoup[i] != 0) return "A Second Tank on a Cross-Coupled Position Has No Tavik Drawing";
    if (c.icoup[i] != 0) return "A Second Tank on a Coupled-Coil Position Has No Tavik Drawing";
    if (c.ires[i] < 0) return "A Second Tank on a Tank Linked to the Position Before It Has No Tavik Drawing";
    if (c.ires[i] > 0 && c.ori[i] == circuit::series)
        return "A Second Tank on a Series Tank Linked to Its Neighbour Has No Tavik Drawing";
    if (c.ires[i] > 0 && c.tl[i] != 0 && c.tc[i] != 0)
        return "A Second Tank Under a Two-Part Tank Linked to Its Neighbour Has No Tavik Drawing";
    return {};
}

}  // namespace

leg_refusal lumped_leg_unsupported(const circuit& c) {
    const int n = clamp_count(c.nele);
    if (c.lcross) return {"Cross-Coupled Ladders do Not Export to Tavik Yet", other_topology};
    // The host drives port 1 with a voltage behind the port's resistance: a ladder designed for
    // an ideal current source (no source resistance) would be driven by a short instead, and no
    // finite port resistance stands for the open a current source is.
    if (!c.param.diplex && !c.param.diplex2 && c.src == 'I' && c.rg == 0 && c.ntabzs < 0 && !c.lzmode)
        return {"Ideal Current Sources do Not Export to Tavik, Whose Port Is a Voltage Behind a Resistance",
                "Enter a Source Resistance or Export a Series-First Ladder"};
    if (detail::lumped_equaliser_parts(c).undrawable)
        return {"Amplitude Equalizers do Not Export to Tavik Yet", other_topology};
    for (int i = 1; i <= n; ++i) {
        // A bridging arm ends at the right pin of position i + 2 and has its copy under a
        // balanced one; a pass resistor spans the series pair it opens; a table-held element
        // closes at the node before the position after its span. Other pass elements have no
        // drawing yet.
        // A balanced section marks its outer positions with both balance flags; the second flag
        // alone has no bottom copy.
        const bool balanced = c.lbal[i] || c.lbal2[i] || c.cbal;
        const bool bridging_arm = c.lpas[i] && (c.pastyp[i] == cap_kind || c.pastyp[i] == ind_kind) && c.ires[i] == 0 &&
                                  !(c.lbal2[i] && !c.lbal[i]) && i + 2 <= n &&
                                  (!balanced || (c.lbal[i + 2] && c.ori[i + 2] == circuit::series));
        const bool resistor_across_pair = c.lpas[i] && c.pastyp[i] == res_kind && c.ires[i] > 0 &&
                                          c.ori[i] == circuit::series && !(c.cbal && !c.lbal[i]) && i < n;
        if (c.lpas[i] && !bridging_arm && !resistor_across_pair)
            return {"Pass Elements do Not Export to Tavik Yet", other_topology};
        // A compound of one part lies in the rail as that part; its twin on a balanced rail has
        // no such drawing.
        if (c.typ[i] == compound_kind && one_part_compound(c, i) && c.ori[i] == circuit::series && c.lbal[i])
            return {"A Balanced Series Tank of One Part Has No Tavik Drawing", other_topology};
        // A compound's second tank where the schematic has a place for it.
        if (c.typ[i] == compound_kind && c.ltank2[i]) {
            std::string why = second_tank_refusal(c, i);
            if (!why.empty()) return {std::move(why), other_topology};
        }
        if (c.ipas[i] == 0 || !circuit::is_extra_index(c.icr[i])) continue;
        const int kind = c.xpastyp[c.icr[i]];
        if (c.ipas[i] < 0 || i + c.ipas[i] + 1 > n || (kind != cap_kind && kind != ind_kind && kind != res_kind))
            return {"Pass Elements do Not Export to Tavik Yet", other_topology};
    }
    return {};
}

}  // namespace calvera::host
