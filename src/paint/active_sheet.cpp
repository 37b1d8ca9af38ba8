// The stage sheet: what every stage layout places, and the hit-table entries it writes.
#include <algorithm>
#include <numbers>

#include "numeric/number_text.h"
#include "paint/active_layout.h"

namespace {
int clamp_part(int j) { return std::clamp(j, 0, astage::elements - 1); }
}  // namespace

// The cap is one below max_stage so that stage n + 1, which the layouts also handle, is still a
// valid index.
int active_stage_count(const Actcir& a) { return std::clamp(static_cast<int>(a.nbiq), 0, Actcir::max_stage - 1); }

// nall is limited to the stage count, so the result stays between 0 and n: 5 stages with nall = 2
// give 3.
int active_ladder_end(const Actcir& a) {
    const int n = active_stage_count(a);
    return n - std::clamp(static_cast<int>(a.nall), 0, n);
}

// The sheet writes into the circuit's own stage and the caller's item list, so both must outlive
// it. A unit below 1 is raised to 1.
stage_sheet::stage_sheet(Actcir& circuit, int stage_index, int unit, std::vector<active_item>* items)
    : a(circuit),
      s(circuit.stages[std::clamp(stage_index, 0, Actcir::max_stage)]),
      stage(std::clamp(stage_index, 0, Actcir::max_stage)),
      d(std::max(unit, 1)),
      items_(items) {}

bool stage_sheet::R(int j) const { return j >= 0 && j < astage::elements && s.Rpres[j] != 0; }
bool stage_sheet::C(int j) const { return j >= 0 && j < astage::elements && s.Cpres[j] != 0; }
// An entry not placed since the last clearing comes back as the not_drawn pair, so a caller unsure
// of its part has to test the point. An index out of range reads the nearest element, whereas R
// and C answer false for it.
TPoint stage_sheet::r_at(int j) const { return {s.Rhit_x[clamp_part(j)], s.Rhit_y[clamp_part(j)]}; }
TPoint stage_sheet::c_at(int j) const { return {s.Chit_x[clamp_part(j)], s.Chit_y[clamp_part(j)]}; }

// The entry is written whether or not the part is present; draw_r makes that check. Wiring can
// therefore rely on a place even where no symbol is drawn.
void stage_sheet::place_r(int j, TPoint p, bool horizontal) {
    if (!draw()) return;
    j = clamp_part(j);
    s.Rhit_x[j] = p.X;
    s.Rhit_y[j] = p.Y;
    s.Rhit_horiz[j] = horizontal ? 1 : 0;
}

void stage_sheet::place_c(int j, TPoint p, bool horizontal) {
    if (!draw()) return;
    j = clamp_part(j);
    s.Chit_x[j] = p.X;
    s.Chit_y[j] = p.Y;
    s.Chit_horiz[j] = horizontal ? 1 : 0;
}

// There is no draw() check here, so callers make it before items_ is dereferenced. The new item
// stays at the back of the list, where callers fill in the remaining fields.
void stage_sheet::add(active_part part, TPoint p, int size, int index) {
    active_item it;
    it.part = part;
    it.x = p.X;
    it.y = p.Y;
    it.size = size;
    it.stage = stage;
    it.index = index;
    items_->push_back(std::move(it));
}

void stage_sheet::draw_r(int j, int su) {
    if (draw() && R(j)) add(active_part::resistor, r_at(j), su, j);
}

void stage_sheet::draw_r_plain(int j) {
    if (draw() && R(j)) add(active_part::resistor_plain, r_at(j), 0, j);
}

void stage_sheet::draw_c(int j, int su) {
    if (draw() && C(j)) add(active_part::capacitor, c_at(j), su, j);
}

void stage_sheet::draw_r_value_at(int j, TPoint p, bool horizontal, long double value) {
    if (!draw()) return;
    add(active_part::resistor_at, p, 0, j);
    items_->back().orientation = horizontal ? 1 : 0;
    items_->back().value = value;
}

void stage_sheet::wire(std::initializer_list<TPoint> points) {
    if (points.size() == 0) return;
    // The pen is updated ahead of the draw() test, so its position is the same whether the sheet
    // measures or draws. An empty list is turned away first because it has no last point.
    pen_ = *(points.end() - 1);
    if (!draw()) return;
    active_item it;
    it.part = active_part::wire;
    it.path.assign(points.begin(), points.end());
    items_->push_back(std::move(it));
}

void stage_sheet::line_to(TPoint p) { wire({pen_, p}); }

void stage_sheet::dot(TPoint p) {
    if (draw()) add(active_part::dot, p, d / 4, 0);
}

void stage_sheet::ground(TPoint p) {
    if (draw()) add(active_part::ground, p, d, 0);
}

void stage_sheet::ground_left(TPoint p) {
    if (draw()) add(active_part::ground_left, p, d, 0);
}

void stage_sheet::ground_right(TPoint p) {
    if (draw()) add(active_part::ground_right, p, d, 0);
}

void stage_sheet::terminal(TPoint p) {
    if (draw()) add(active_part::terminal, p, d / 4, 0);
}

// n picks the op-amp record that gets the hit point, while number is what the painter receives as
// the index. The highlight goes by stage, so a selected stage has all its op-amps emphasised.
void stage_sheet::opamp(TPoint p, int orientation, int n, int number) {
    if (!draw()) return;
    n = std::clamp(n, 0, astage::opamps - 1);
    s.opamp[n].hit_x = p.X;
    s.opamp[n].hit_y = p.Y;
    add(active_part::opamp, p, d, number);
    items_->back().orientation = orientation;
    items_->back().highlight = a.selected_stage == stage;
}

void stage_sheet::text(TPoint p, const std::string& t, active_colour colour, const std::string& after) {
    if (!draw()) return;
    add(active_part::text, p, 0, 0);
    items_->back().text = t;
    items_->back().colour = colour;
    items_->back().after = after;
}

void stage_sheet::centred_text(TPoint p, const std::string& t, const std::string& line, const std::string& before,
                               active_colour colour) {
    if (!draw()) return;
    text(p, t, colour, before);
    items_->back().centre_on = line;
}

std::string stage_sheet::frequency_text(const char* hz_name, const char* rad_name, long double w) const {
    const int digits = a.param.sigdig;
    // w is an angular frequency: 6283.19 rad/s becomes about 1000 for the Hz label.
    if (a.param.lhz != 0)
        return std::string(hz_name) + " = " +
               format_value(w / (2 * std::numbers::pi_v<long double>), digits, true, "Hz");
    return std::string(rad_name) + " = " + value_to_label_text(w, digits);
}

std::string stage_sheet::q_text(const char* name, long double q) const {
    return std::string(name) + " = " + value_to_label_text(q, a.param.sigdig);
}

active_colour stage_sheet::mark(astage::change_mark m) const {
    return s.changed[m] != 0 ? active_colour::changed : active_colour::plain;
}

void clear_active_hit_entries(Actcir& a) {
    for (astage& s : a.stages) {
        std::fill(std::begin(s.Rhit_x), std::end(s.Rhit_x), astage::not_drawn);
        std::fill(std::begin(s.Rhit_y), std::end(s.Rhit_y), astage::not_drawn);
        std::fill(std::begin(s.Chit_x), std::end(s.Chit_x), astage::not_drawn);
        std::fill(std::begin(s.Chit_y), std::end(s.Chit_y), astage::not_drawn);
        std::fill(std::begin(s.Rhit_horiz), std::end(s.Rhit_horiz), std::uint8_t{4});
        std::fill(std::begin(s.Chit_horiz), std::end(s.Chit_horiz), std::uint8_t{4});
        for (OpAmp& o : s.opamp) o.hit_x = o.hit_y = astage::not_drawn;
    }
}

void layout_parallel_output(stage_sheet& s, int x, int Y, int W, int Z, bool end_dot) {
    const int d = s.d;
    const int n = active_stage_count(s.a);
    auto P = [&](int ux, int uy) { return TPoint{x + ux * d, Y + uy * d}; };
    // For n = 3, stage 1 raises its output to row Z; stage 2 does the same and runs left to stage
    // 1's riser; stage 3 goes straight on at row 2 and just moves the pen to Z, from where the row
    // is continued left. The dot starts at stage 3, because there the previous riser meets a row
    // that passes through; at stage 2 it is a plain corner.
    if (s.stage < n) {
        s.wire({P(W - 3, 2), P(W - 2, 2), {x + (W - 2) * d, Z}});
    } else if (s.stage == n) {
        s.wire({P(W - 3, 2), P(W, 2)});
        s.move_to({x + (W - 2) * d, Z});
        if (end_dot) s.dot(P(W, 2));
    }
    if (s.stage >= 2 && s.stage <= n) {
        s.line_to({x - 2 * d, Z});
        if (s.stage >= 3) s.dot({x - 2 * d, Z});
    }
}
