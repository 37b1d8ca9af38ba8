/*
 * Filters out designs the rule does not cover, then tests the remedies each type accepts; an empty
 * result lets the command go on, and a notice carries the reason it cannot.
 */
#include "graph/sparam_rule.h"

#include "approx/spec_checks.h"

std::optional<sparam_rule_notice> sparam_rule_failure(const sparam_rule_input& in) {
    // Order 0 counts as even here, and a nonzero high order exempts the design.
    if (in.diplexer || in.zig_zag || in.order_high != 0 || in.order % 2 != 0 || !in.equal_terminations)
        return std::nullopt;
    // The two differ when the control is hidden: comp_on is then false, so it cannot excuse type
    // 3, while comp_ok is true unconditionally, so types 5 and 6 are judged on the modification
    // alone.
    const bool comp_on = in.comp_source_checked && in.comp_source_visible;
    const bool comp_ok = in.comp_source_checked || !in.comp_source_visible;
    std::string line2;
    auto even_mod_line = [](const char* name) {
        return std::string("\"Even Order Mod\" must be checked for even order ") + name + " circuits";
    };
    auto comp_line = [](const char* name) {
        return std::string("\"Comp Src\" or \"Mod Pass\" must be checked for even order ") + name + " circuits";
    };
    switch (in.type) {
    case 3:
        if (in.even_order_mod || comp_on || in.asymmetric) return std::nullopt;
        line2 = "\"Comp Src\" or \"Even Order Mod\" must be checked for even order Chebyshev I circuits";
        break;
    case 4:
        if (in.even_order_mod) return std::nullopt;
        line2 = even_mod_line("Chebyshev II");
        break;
    case 5:
    case 6: {
        // Both conditions are needed here, whereas any one is enough for type 3.
        if (in.even_order_mod && comp_ok) return std::nullopt;
        const char* name = in.type == 5 ? "Hourglass" : "Elliptic";
        // The line names the condition that failed: the modification first, else the source.
        line2 = !in.even_order_mod ? even_mod_line(name) : comp_line(name);
        break;
    }
    default:
        return std::nullopt;
    }
    return sparam_rule_notice{line2, even_order_filters_line(in.distributed, in.lumped, false)};
}
