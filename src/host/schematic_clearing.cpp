// Emptying a host schematic (see schematic_clearing.h).
#include "host/schematic_clearing.h"

#include <array>

namespace calvera::host {

// Empties a host schematic through its collections, fetching each one as a handle and skipping the
// work when the handle is empty. Loops that delete several items run from the highest index down,
// so a removal does not shift the items still to be visited. The reduction to a substrate combines
// these smaller steps and ends by replacing the note at its anchor.
std::string element_model(const std::string& element_name) { return element_name.substr(0, element_name.find('.')); }

void clear_schematic_wires(schematic& s) {
    if (const ref<wires> ws = s.wires()) ws->remove_all();
}

void clear_schematic_equations(schematic& s) {
    const ref<equations> eqs = s.equations();
    if (!eqs) return;
    for (std::int32_t i = eqs->count(); i >= 0; --i)
        if (const ref<equation> e = eqs->item(item_key(i))) eqs->remove(item_key(i));
}

void add_orvex_note(schematic& s, std::int32_t x, std::int32_t y, std::int32_t height, const std::string& text) {
    const ref<text_objects> notes = s.text_objects();
    if (!notes) return;
    text_values v;
    v.x = x;
    v.y = y;
    v.size = height;
    v.text = text;
    v.font = "Arial";
    v.flag1 = 1;
    v.flag2 = 0;
    notes->add(v);
}

void remove_orvex_notes_at(schematic& s, std::int32_t x, std::int32_t y) {
    const ref<text_objects> notes = s.text_objects();
    if (!notes) return;
    for (std::int32_t i = notes->count(); i >= 1; --i) {
        const ref<text_object> o = notes->item(item_key(i));
        if (!o) continue;
        const ref<anchor> a = o->anchor();
        if (a && a->x() == x && a->y() == y) o->remove();
    }
}

void strip_orvex_schematic_to_substrate(const transline& leg, schematic& s) {
    if (const ref<elements> es = s.elements()) {
        // Leaves `model` as it was when the index has no item, so the result must be tested before
        // the name is read; otherwise the previous element's name would decide.
        const auto model_at = [&](std::int32_t i, std::string& model) {
            const ref<element> e = es->item(item_key(i));
            if (!e) return false;
            model = element_model(e->name());
            return true;
        };
        std::int32_t n = es->count();
        std::string model;
        // Only the first match goes here. The count drops with it, so the next loop starts at the
        // new last index; a further EXTRACT falls to that loop, being no substrate.
        for (std::int32_t i = 0; i <= n; ++i) {
            if (!model_at(i, model) || model != "EXTRACT") continue;
            es->remove(item_key(i));
            --n;
            break;
        }
        static const std::array<const char*, 4> substrates = {"MSUB", "SSUB", "SPSUB", "MPSUB"};
        for (std::int32_t i = n; i >= 1; --i) {
            if (!model_at(i, model)) continue;
            bool keep = model == "SSUBL" && leg.tsub.tsubtype == 6;
            for (const char* m : substrates) keep = keep || model == m;
            if (!keep) es->remove(item_key(i));
        }
        clear_schematic_wires(s);
        clear_schematic_equations(s);
    }
    // Clearing the anchor first keeps a repeated run from stacking a second note on it.
    remove_orvex_notes_at(s, -2000, 0);
    add_orvex_note(s, -2000, 0, 250, "Populate Schematic in Step 2");
}

}  // namespace calvera::host
