// The extraction side of a distributed export (see export_distributed.h): every element the
// layout draws is marked for extraction with the export's line type, a port-tuning export gets
// its marker and is reduced to its substrate, and the chosen EM simulator's structure is set up.
// Recorded by the host, run by none here.
#include <array>

#include "host/cleanup.h"
#include "host/export_distributed.h"
#include "host/export_state.h"
#include "host/schematic_clearing.h"

namespace calvera::host {
namespace {

// Marks the elements a single filter's layout draws for EM extraction and configures the chosen
// simulator's structure. set_up_distributed_extraction takes the layout and line type count from
// the layout set-up and the document name from host_export, so both must be in place first. It
// reaches the elements through the layout's cells and marks them before a port-tuning schematic is
// stripped. Without a layout it does nothing; without a physical medium it only brings the layout
// window forward.
constexpr int zentrix_code = 5, sonnet_code = 10;

// Matches the whole model name, so a gap model without its trailing "$" is not exempt.
bool exempt(const std::string& model, bool port_tuning) {
    static const std::array<const char*, 9> always = {"PORT",  "EXTRACT", "STACKUP", "MSUB", "SSUB",
                                                      "SSUBL", "SPSUB",   "MPSUB",   "GMSUB"};
    static const std::array<const char*, 4> gaps = {"MGAP2$", "MGAP2X$", "SGAP$", "SGAPX$"};
    for (const char* m : always)
        if (model == m) return true;
    if (port_tuning)
        for (const char* m : gaps)
            if (model == m) return true;
    return false;
}

void mark_extracted(element& e) {
    // An element without this property is passed over silently.
    const ref<named_values> ps = e.properties();
    if (const ref<named_value> v = ps ? ps->item(item_key(std::string("ExtractModelType"))) : nullptr)
        v->set_value(std::int32_t{1});
}

// The EM document's name without its quotes.
std::string unquoted(const std::string& ref) {
    // Cuts the first and last character without looking at them, so it expects the quoted form
    // distributed_em_document_ref builds; anything shorter than two characters gives an empty
    // name.
    return ref.size() >= 2 ? ref.substr(1, ref.size() - 2) : std::string();
}

}  // namespace

void set_up_distributed_extraction(project& proj, schematic& s, const transline& leg1,
                                   const distributed_layout_state& st) {
    if (!st.lay) return;
    const orvex_discretes& o = leg1.orvex_discretes;
    const bool port_tuning = o.cocal_ports != 0;
    if (leg1.tsub.tsubtype != 0) {
        if (const ref<cells> cs = st.lay->cells()) {
            const std::int32_t n = cs->count();
            // The host's collections count from 1, and a cell without an element is skipped.
            for (std::int32_t i = 1; i <= n; ++i) {
                const ref<cell> c = cs->item(item_key(i));
                const ref<element> e = c ? c->element() : nullptr;
                if (!e || exempt(element_model(e->name()), port_tuning)) continue;
                mark_extracted(*e);
                if (st.line_type_count > 0) {
                    const ref<named_values> lp = e->layout_parameters();
                    // The line type was the last one added when the count was taken, and indices
                    // start at 0: a count of 4 gives index 3.
                    if (const ref<named_value> v = lp ? lp->item(item_key(std::string("LineType"))) : nullptr)
                        v->set_value(std::int32_t{st.line_type_count - 1});
                }
            }
        }
        if (port_tuning && o.cocal_ports_b) {
            const ref<elements> es = s.elements();
            // The marker is added after the cell loop, so it has to be marked here, and it gets no
            // line type.
            if (const ref<element> marker = es ? es->add("MLIN", 0, 0, 0, 0, 0) : nullptr) mark_extracted(*marker);
        }
        std::int16_t flag = 1;
        s.query_flag(flag);
        const std::string document = unquoted(host_export.em_document_name);
        const int code = o.TavikEManalysis;
        if (code == zentrix_code || code == sonnet_code) {
            const ref<em_structures> list = proj.em_structures();
            const ref<em_structure> em = list ? list->item(item_key(document)) : nullptr;
            // When the structure is not found neither branch runs, so the EXTRACT block also stays
            // enabled.
            if (em && code == zentrix_code) {
                const ref<named_values> options = em->options();
                if (const ref<named_value> v =
                        options ? options->item(item_key(std::string("MTX_CALC_SOLVE_TYPE"))) : nullptr)
                    v->set_value(std::int32_t{1});
            } else if (em) {
                em->set_em_setting(6);
                const ref<elements> es = s.elements();
                if (const ref<element> block = es ? es->item(item_key(std::string("EXTRACT.EX1"))) : nullptr)
                    block->set_enabled(false);
                // Port tuning uses a document name of its own, so its measurements are not
                // redirected to the ordinary Sonnet document.
                if (!port_tuning) {
                    const std::string name = s.name();
                    const std::string sonnet_document = name + em_document_suffix;
                    set_extract_document_on_elements(proj, name, sonnet_document);
                    set_schematic_extract_document(proj, name);
                }
            }
        }
        // Stripping comes last because the steps above still look up the schematic's elements.
        if (port_tuning) strip_orvex_schematic_to_substrate(leg1, s);
    }
    if (const ref<windows> ws = st.lay->windows())
        if (const ref<window> w = ws->item(item_key(1))) w->activate();
}

}  // namespace calvera::host
