// Shared by the lumped window tests: every lumped circuit table and variant table cleared.
#pragma once

#include "circuit/circuit.h"
#include "design/design_state.h"

inline void clear_lumped_circuit_tables() {
    for (circuit_table* t : {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b})
        for (circuit& c : *t) c.clear();
    for (auto& variant : design_objects().variant_tables)
        for (auto& role : variant)
            for (circuit& c : role) c.clear();
}
