#pragma once
// The element forms the active stage writers share: one stage's resistors, capacitors, the
// combined R-C parts, grounds, the op-amp and wires, each placed through element creation with
// the stage's values. Internal to the active export.
#include <cstdint>

#include "active/records.h"
#include "host/element_frame.h"
#include "host/object_model.h"
#include "host/wiring.h"

namespace calvera::host::detail {

class stage_pen {
public:
    stage_pen(elements& es, wires& ws, const astage& s, const Actcir& c, const param& design)
        : es_(es), ws_(ws), s_(s), c_(c), design_(design) {}

    const astage& stage() const { return s_; }

    bool has_r(int i) const { return s_.Rpres[i] != 0; }
    bool has_c(int i) const { return s_.Cpres[i] != 0; }
    bool has(int i) const { return has_r(i) || has_c(i); }
    bool r_nonzero(int i) const { return has_r(i) && s_.R[i] != 0; }
    bool c_nonzero(int i) const { return has_c(i) && s_.C[i] != 0; }
    // Resistors are drawn as distributed R-C lines (the circuit's option and the stage's).
    bool lines_modelled() const { return c_.lRdist != 0 && s_.lCrstage != 0; }
    // Resistor i is drawn as the host's distributed R-C line.
    bool line_resistor(int i) const { return lines_modelled() && s_.Crnew[i] != 0; }
    // The part needs a ground at its far end.
    bool grounded(int i) const { return (has_r(i) && !line_resistor(i)) || has_c(i); }
    bool plain_capacitor(int i) const;
    // A non-zero resistor beside a plain capacitor, drawn as one parallel R-C element.
    bool combined(int i) const { return r_nonzero(i) && plain_capacitor(i) && !lines_modelled(); }

    // Resistor i, kind 54 or 55.
    void resistor(int i, int kind, std::int32_t x, std::int32_t y, int code, int flip = 0) const;
    // Capacitor i with its loss values (while the circuit models losses) and the two placing
    // values of its separate loss resistor at 12 and 13 (`shifted`: at 11 and 12); `ninth` is
    // its ninth value.
    void capacitor(int i, std::int32_t x, std::int32_t y, int code, double place = 200, bool shifted = false,
                   double ninth = 0) const;
    // Resistor i in parallel with capacitor i ("PRC").
    void parallel_rc(int i, std::int32_t x, std::int32_t y, int code) const;
    // Resistor r in series with capacitor k ("SRC").
    void series_rc(int r, int k, std::int32_t x, std::int32_t y, int code) const;
    // A ground; orientation 1 stands under a part's lower end, 3 hangs from an upper end.
    void ground(std::int32_t x, std::int32_t y, int code = 1) const;
    // The stage's op-amp, its inverting input at (x, y), in orientation `code`, flipped with
    // `flip` 1; `eighth` is its eighth value (the larger open-loop gain of the GIC's converter).
    void op_amp(std::int32_t x, std::int32_t y, int code = 1, int flip = 0, double eighth = 0) const;
    // A part at a position its layout has no place for: left out and counted for the export's
    // notice rather than laid over another part's pins.
    void left_out() const;
    void wire(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const {
        add_orvex_wire(x1, y1, x2, y2, ws_);
    }

private:
    void add(element_request r) const { add_orvex_element(es_, ws_, r); }

    elements& es_;
    wires& ws_;
    const astage& s_;
    const Actcir& c_;
    const param& design_;
};

}  // namespace calvera::host::detail
