#pragma once
// Writes the optimisation goals of an export: one host goal per call on the S-parameter
// measurement of an output port, its levels given in dB and written in dB or, with the "DB"
// option clear, as magnitudes.
#include <cmath>
#include <optional>
#include <string>

#include "circuit/orvex_discretes.h"
#include "host/goal_levels.h"
#include "host/object_model.h"
#include "numeric/param.h"

namespace calvera::host {

class goal_writer {
public:
    static constexpr double to_hz = 0.15915494309189535;

    goal_writer(ref<goals> g, std::string document, bool db)
        : goals_(std::move(g)), document_(std::move(document)), db_(db) {}

    // "DB(|S(2,1)|)" or "|S(2,1)|" for port 2.
    std::string measurement(int port) const {
        const std::string s = "|S(" + std::to_string(port) + ",1)|";
        return db_ ? "DB(" + s + ")" : s;
    }
    // One goal from x1 to x2 (rad/s) with the levels y1, y2 in dB.
    void add(int port, int kind, double weight, double x1, double x2, double y1, double y2) {
        add_hz(port, kind, weight, x1 * to_hz, x2 * to_hz, y1, y2);
    }
    // The same with the range in hertz.
    void add_hz(int port, int kind, double weight, double x1, double x2, double y1, double y2) {
        goal_values v;
        v.document = document_;
        v.measurement = measurement(port);
        v.kind = kind;
        v.weight = weight;
        v.range_code = 2;
        v.x1 = x1;
        v.x2 = x2;
        v.line_code = 1;
        v.y1 = db_ ? y1 : std::pow(10.0, y1 / 20);
        v.y2 = db_ ? y2 : std::pow(10.0, y2 / 20);
        v.level_code = db_ ? 15 : 17;
        goals_->add(v);
    }
    // A return-loss goal on S(1,1) for the transmission level `level`, left out where the level
    // has no return loss.
    void add_return_loss(int kind, double weight, double x1, double x2, double level) {
        const std::optional<double> rl = reflection_level(level);
        if (rl) add(1, kind, weight, x1, x2, *rl, *rl);
    }
    void add_return_loss_hz(int kind, double weight, double x1, double x2, double level) {
        const std::optional<double> rl = reflection_level(level);
        if (rl) add_hz(1, kind, weight, x1, x2, *rl, *rl);
    }

private:
    ref<goals> goals_;
    std::string document_;
    bool db_;
};

// The writer of an export's goals on schematic `s`, in dB or magnitudes by the export record's
// "DB" box. None when "Include Optimization Goals" is clear, for the Custom, Matched, Delay and
// Raised Cos types, for a Bessel design with standard attenuation and stop band, or when the
// host gives no goal collection or no schematic name.
inline std::optional<goal_writer> open_goal_writer(project& proj, schematic& s, const orvex_discretes& o,
                                                   const param& p) {
    if (!o.Tavikoptgoals) return std::nullopt;
    if (p.itype >= 7 && p.itype <= 10) return std::nullopt;
    if (p.itype == 1 && p.stcut && p.linstop) return std::nullopt;
    ref<goals> list = proj.goals();
    if (!list) return std::nullopt;
    std::string name = s.name();
    if (name.empty()) return std::nullopt;
    return goal_writer(std::move(list), std::move(name), o.Tavikdb != 0);
}

}  // namespace calvera::host
