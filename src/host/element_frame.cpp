// The frame of element creation shared by every kind: the element number, the gap-tuning
// mode, the grid move, the orientation fold, the rounding of the quantities, the model, the
// rotation and flip, the add, and the hand-over to the kind's parameter step.
#include "host/element_frame.h"

#include <locale.h>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "host/element_steps.h"
#include "host/export_state.h"
#include "host/value_rounding.h"
#include "host/wiring.h"
#include "numeric/constants.h"
#include "numeric/guarded.h"

namespace calvera::host {
namespace {

element_request_capture* active_capture = nullptr;

// The design block of a request without one: a format outside 0 to 4 rounds nothing, and the
// design Q values are 0.
const param& no_design() {
    static const param p = [] {
        param q;
        q.qtype = -1;
        return q;
    }();
    return p;
}

// Kinds whose orientation stays as given when value 9 is present (bends, curves, stubs).
bool keeps_orientation(int kind) { return kind == 28 || kind == 29 || kind == 35 || kind == 47 || kind == 48; }

std::int32_t rotation_of(int code) {
    switch (code) {
        case 0: return 270;
        case 1: return 0;
        case 2: return 90;
        case 3: return 180;
        default: return 0;
    }
}

// Steps 5 and 6: the grid move and the orientation fold.
void place(detail::element_build& b) {
    // Held within a billion units, so that the offsets of leads and companions cannot overflow.
    constexpr std::int32_t most = 1000000000;
    b.x = snap_to_grid(std::clamp(b.request.x, -most, most));
    b.y = snap_to_grid(std::clamp(b.request.y, -most, most));
    b.code = b.request.code;
    b.half_turn = b.code == 2;
    b.swapped = false;
    const bool part = b.kind() == 2 || b.kind() == 3;
    const bool folds = part ? b.has(11) : (b.has(9) && !b.has(11) && !keeps_orientation(b.kind()));
    if (!folds) return;
    b.swapped = b.code == 3;
    if (b.code == 3)
        b.code = 1;
    else if (b.code == 2)
        b.code = 0;
}

}  // namespace

element_request_capture::element_request_capture() { active_capture = this; }
element_request_capture::~element_request_capture() {
    if (active_capture == this) active_capture = nullptr;
}

bool element_value_is_quantity(int kind, int i, double value, std::uint8_t flag) {
    switch (kind) {
        case 2:  // with the trailing flag, value 2 = -1000 selects the capacitance variable
            return !(i == 2 && flag != 0 && value < 0);
        case 3:  // reference mode: value 2 is an inductor number; value 6 is a switch by its sign
            return !(i == 2 && flag != 0) && i != 6;
        case 5:  // reference mode: value 4 is an inductor number
            return !(i == 4 && flag != 0);
        case 7:  // the data-termination selector and the port number
            return i != 3 && i != 5;
        case 49:  // the model selector and the gain selector
            return i != 3 && i != 8;
        case 9:
        case 10:  // the medium kind and the substrate factor
            return i != 7 && i != 8;
        case 32:  // the via model selector and the width reference number
            return i != 6 && i != 7;
        case 35:
        case 36:  // the stub's place in its row and the number of places
            return i != 5 && i != 8;
        case 17:  // the RLGC model selectors
            return i != 7 && i != 8;
        case 20:
        case 21:
        case 22:
        case 37:
        case 38:
        case 60:  // the end code, the width reference, and the length codes -1 and -2
            return i != 7 && i != 8 && !(i == 2 && value < 0);
        case 54:
        case 55:  // the switch to the distributed form
            return i != 4;
        case 11:
        case 12:
        case 41:
        case 42:
        case 15:
        case 16:
        case 43:
        case 44:  // arm widths given as variable numbers, and the W2-reference code
            return !(i >= 2 && i <= 5 && value < 0) && i != 7;
        case 13:
        case 14:
        case 39:
        case 40:  // the offset code and the W2-reference flag
            return i != 4 && i != 5;
        case 27:
        case 45:
        case 46:  // the width reference code
            return i != 2;
        case 23:
        case 24:
        case 58:
        case 59:  // the spacing code -101 and the width reference number
            return !(i == 2 && value < 0) && i != 3;
        case 50:  // the simulator code and the shape-option bits
            return i != 5 && i != 8;
        case 51:  // the medium kind
            return i != 2;
        default: return true;
    }
}

bool add_orvex_element(elements& into, wires& lines, const element_request& request) {
    if (active_capture != nullptr) active_capture->requests_.push_back(request);
    detail::element_build b{into, lines, request, request.design != nullptr ? *request.design : no_design()};

    b.number = request.number;
    b.name_mark = request.name_mark;
    if (b.number >= 1900) {
        b.number -= 10000;
        b.name_mark = 'p';
    }
    if (request.kind == 70) return false;
    b.mode = request.mode;
    if (b.mode >= -400 && b.mode <= -300) {
        b.gap_tuning = true;
        b.gap_submode = b.mode;
        b.mode = 0;
    }
    if (request.kind == 56) return false;

    place(b);
    b.rounded_frequency = b.rounded(static_cast<long double>(request.value(1) * (1.0 / static_cast<double>(two_pi))));

    if (request.kind == 5) {
        detail::add_compound(b);
        return true;
    }

    for (int i = 2; i <= 8; ++i)
        if (element_value_is_quantity(request.kind, i, request.value(i), request.flag))
            b.request.value(i) = b.rounded(request.value(i));

    const bool distributed = detail::is_distributed_kind(request.kind);
    if (detail::is_lumped_kind(request.kind)) b.model = detail::lumped_model(b);
    if (distributed) b.model = detail::distributed_model(b);
    // The stripline and microstrip vias turn the other way round: codes swap in pairs.
    if (b.model == "SVIA1P" || b.model == "MVIA1P") {
        b.half_turn = false;
        b.code = b.code == 0 ? 1 : b.code == 1 ? 0 : b.code == 2 ? 3 : b.code == 3 ? 2 : b.code;
    }
    b.coupled = b.model == "M2CLIN" || b.model == "MS2CLIN" || b.model == "S2CLIN" || b.model == "SS2CLIN";

    if (b.half_turn) b.code = 2;
    b.rotation = rotation_of(b.code);
    // A taper of the line family stands on its side, a line's length below it; a radial stub
    // stands on its side.
    const int k = b.kind();
    if (k == 20 || k == 21 || k == 37 || k == 38 || k == 60) {
        if (b.v(10) == 1.0 && b.has(11)) {
            b.rotation -= 90;
            b.y = b.y > 0 ? b.y + 1000 : b.y - 1000;
        } else if (b.v(10) == 2.0 && b.has(11)) {
            b.rotation -= 90;
        }
    }
    if ((b.kind() == 49 || b.kind() == 55) && request.mirror == 1) {
        b.flip = true;
    } else if ((b.kind() == 11 || b.kind() == 12 || b.kind() == 35 || b.kind() == 41 || b.kind() == 42) &&
               b.code == 3) {
        b.flip = true;
        b.rotation = 0;
    }

    // A parallel R-C part sits between lead wires: added off its grid point, wired to both pins.
    const bool prc = b.model == "PRC";
    const std::int32_t lead = b.v(9) == 1.0 ? 100 : 200;
    std::int32_t dx = 0, dy = 0;
    if (prc && b.code == 0) dy = 200;
    if (prc && b.code == 1) dx = lead;

    // The two-port RLGC lines sit 400 along their direction, wired to the grid point and to the
    // point 1000 further on, turned a quarter.
    if (b.model == "RLGC_TxS2" || b.model == "RLGC_TxO2") {
        static constexpr std::int32_t along[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        if (b.code >= 0 && b.code <= 3) {
            const std::int32_t ux = along[b.code][0], uy = along[b.code][1];
            add_orvex_wire(b.x, b.y, b.x + 400 * ux, b.y + 400 * uy, lines);
            add_orvex_wire(b.x + 600 * ux, b.y + 600 * uy, b.x + 1000 * ux, b.y + 1000 * uy, lines);
            b.x += 400 * ux;
            b.y += 400 * uy;
        }
        b.rotation += 90;
    }

    {
        const ref<element> e = into.add(b.model, b.x + dx, b.y + dy, b.rotation, b.flip ? 1 : 0, 0);
        // The leads whatever the host answered, then the parameters.
        if (prc && b.code == 0) {
            add_orvex_wire(b.x, b.y, b.x, b.y + 200, lines);
            add_orvex_wire(b.x, b.y + 1000, b.x, b.y + 900, lines);
        } else if (prc && b.code == 1) {
            add_orvex_wire(b.x, b.y, b.x + lead, b.y, lines);
            add_orvex_wire(b.x + 1000, b.y, b.x + lead + 700, b.y, lines);
        }
        if (e)
            if (const ref<parameters> ps = e->parameters()) {
                if (distributed)
                    detail::write_distributed_parameters(b, *e, *ps);
                else
                    detail::write_lumped_parameters(b, *ps);
            }
    }

    if (b.kind() == 2 || b.kind() == 3) detail::add_companions(b);
    return true;
}

namespace detail {

bool is_distributed_kind(int kind) {
    return (kind >= 9 && kind <= 17) || (kind >= 19 && kind <= 32) || (kind >= 34 && kind <= 48) || kind == 50 ||
           kind == 51 || kind == 54 || kind == 55 || (kind >= 58 && kind <= 60);
}

namespace {
// The RLGC, line and resistor-line kinds.
bool is_line_kind(int kind) {
    switch (kind) {
        case 17: case 19: case 20: case 21: case 22: case 37: case 38: case 54: case 55: case 60: return true;
        default: return false;
    }
}
}  // namespace

std::string distributed_model(const element_build& b) {
    switch (b.kind()) {
        case 9:
        case 10: return substrate_model(b);
        case 25: return "SICAP1";
        case 26: return "MICAP";
        case 32: return b.v(6) == 1.0 ? "SVIA1P" : b.v(6) == 2.0 ? "MVIA1P" : "VIA1P";
        case 34: return "MUC2";
        case 35: return "MSRSTUB2";
        case 36: return "MDRSTUB2";
        case 50: return "EXTRACT";
        case 51: return "STACKUP";
        default: return is_line_kind(b.kind()) ? line_model(b) : junction_model(b);
    }
}

void write_distributed_parameters(element_build& b, element& e, parameters& ps) {
    switch (b.kind()) {
        case 9:
        case 10: write_substrate_parameters(b, ps); return;
        case 25:
        case 26:
        case 32:
        case 34:
        case 35:
        case 36: write_via_or_stub_parameters(b, ps); return;
        case 50: write_extraction_parameters(b, e, ps); return;
        case 51: write_stackup_parameters(b, ps); return;
        default:
            if (is_line_kind(b.kind()))
                write_line_parameters(b, ps);
            else
                write_junction_parameters(b, ps);
            return;
    }
}

long long nearest_whole(double v) { return std::isnan(v) ? 0 : iround(v); }

double length_unit() { return host_export.unit_factor(6); }

void name_substrate(parameters& ps, const char* parameter) { set_text(ps, parameter, "SUB1"); }

double element_build::rounded(long double x) const { return static_cast<double>(round_host_value(x, design)); }

void set_number(parameters& ps, const char* name, double v) {
    if (const ref<parameter> p = ps.item(std::string(name))) p->set_value(v);
}

void set_text(parameters& ps, const char* name, const std::string& text) {
    if (const ref<parameter> p = ps.item(std::string(name))) p->set_value_text(text);
}

void make_tuned(parameter& p, double v, double b) {
    p.set_value(v);
    p.set_tune(true);
    p.set_optimize(true);
    p.set_constrained(true);
    p.set_upper_bound(1.1 * b);
    p.set_lower_bound(0.9 * b);
}

void set_tuned(parameters& ps, const char* name, double v, double b) {
    if (const ref<parameter> p = ps.item(std::string(name))) make_tuned(*p, v, b);
}

std::string c_format(const char* format, ...) {
    static const locale_t c_numbers = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t previous = uselocale(c_numbers);
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    uselocale(previous);
    return buffer;
}

}  // namespace detail
}  // namespace calvera::host
