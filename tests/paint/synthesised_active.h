#pragma once
// Active circuits of the synthesis for the painter tests: a design of the generated table
// synthesised with one implementation code, its parts numbered and a time stamp set.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../active/active_design_fixture.h"
#include "active/delivered_check.h"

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
        int r = synthesize_active_filter(*a, unit, 1.0L, code);
        if (r == active_gain_needs_final_stage || r == active_inverts_needs_final_stage) {
            // Notch stages alone take no gain, and some cascades invert: built with the final
            // gain stage, as the notice asks.
            (code == 10 || code == 11 ? fx.controls.links.Sfingain : fx.controls.links.Afingain)->SetChecked(true);
            r = synthesize_active_filter(*a, unit, 1.0L, code);
        }
        if (r != 1) return nullptr;
        a->number_parts();
        a->param.sigdig = 4;
        std::strcpy(a->timestamp, "Fri Dec 18 05:00:00 2026");
        return a;
    }
    return nullptr;
}

// A leap-frog chain of Akerberg-Mossberg stages coupled by their extra op-amps (variants 1,
// 2, 1) and a plain Akerberg-Mossberg stage behind it, values of 10 kOhm and 10 nF.
inline std::unique_ptr<Actcir> leapfrog_chain() {
    auto a = std::make_unique<Actcir>();
    const std::vector<std::vector<int>> R = {{1, 4, 6, 7, 8, 9, 13, 14, 16},
                                             {1, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17},
                                             {1, 4, 6, 7, 8, 9, 11, 13, 14, 16},
                                             {1, 4, 6, 7, 8, 9}};
    const std::vector<std::vector<int>> C = {{4, 5, 15}, {4, 5, 15}, {4, 5, 15}, {4, 5}};
    for (int i = 1; i <= 4; ++i) {
        astage& s = a->stages[i];
        s.type = stage_akerberg_mossberg;
        for (int j : R[i - 1]) {
            s.Rpres[j] = 1;
            s.R[j] = 10000;
        }
        for (int j : C[i - 1]) {
            s.Cpres[j] = 1;
            s.C[j] = 1e-8L;
        }
        s.Wo = 1000;
        s.Q = 1;
        s.Wn = -1;
    }
    a->stages[1].ileap = 1;
    a->stages[2].ileap = 2;
    a->stages[3].ileap = 1;
    a->nbiq = 4;
    a->nall = 1;
    a->casc = 1;
    a->nVout = 4;
    a->leap = 1;
    a->Atype = 7;
    a->param.sigdig = 4;
    a->param.lopas = 1;
    a->param.norder = 7;
    a->number_parts();
    std::strcpy(a->timestamp, "Fri Dec 18 05:00:00 2026");
    return a;
}

}  // namespace active_paint_test
