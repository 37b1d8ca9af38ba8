#pragma once
// Active circuits of the synthesis for the painter tests: a design of the generated table
// synthesised with one implementation code, its parts numbered and a time stamp set.
#include <cstring>
#include <memory>
#include <string>

#include "../active/active_design_fixture.h"

namespace active_paint_test {

// The codes 10 (cascade) and 11 (parallel) build switched-capacitor circuits of the design's
// sampled form; null when the synthesis builds nothing.
inline std::unique_ptr<Actcir> synthesised(const char* name, int code) {
    for (const active_design& d : active_designs) {
        if (std::string(d.name) != name) continue;
        active_test::design_fixture fx(d);
        if (code == 10 || code == 11) {
            for (const active_design& z : sampled_designs)
                if (std::string(z.name) == std::string(name) + "_z") fx.sample(z);
            fx.controls.links.SwitchType->SetItemIndex(code == 11 ? 1 : 0);
        }
        auto a = std::make_unique<Actcir>();
        // The switched-capacitor forms take their unit capacitance, the others their unit resistance.
        const long double unit = code == 10 || code == 11 ? 1e-12L : 10000.0L;
        if (synthesize_active_filter(*a, unit, 1.0L, code) != 1) return nullptr;
        a->number_parts();
        a->param.sigdig = 4;
        std::strcpy(a->timestamp, "Fri Dec 18 05:00:00 2026");
        return a;
    }
    return nullptr;
}

}  // namespace active_paint_test
