// The version tests of the design upgrades and their record parts.
#include "file/design_upgrades.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "design/design_state.h"
#include "design/specification.h"
#include "design/implementation_rules.h"
#include "numeric/number_text.h"
#include "numeric/sections.h"

namespace calvera::file {

namespace {

// The circuit tables of the result slots, and those with the coupled-resonator variants.
circuit_table* const* base_tables() {
    static circuit_table* const tables[] = {&cir, &cir_def, &cir_bas, &cirb, &cir_defb, &cir2b, &cir_def2b};
    return tables;
}
// Has to equal the number of entries in base_tables(): the pointer returned there carries no
// length, and upgrade_middle_records walks the list by this count.
constexpr int base_table_count = 7;

// Positions 0..n of a circuit whose element count n is held to what its tables can take.
int last_position(const circuit& c) { return std::clamp<int>(c.nele, -1, circuit::max_elements); }

bool before(const file_age& age, double version, int minor_limit) {
    return age.version < version || (age.version == version && age.minor <= minor_limit);
}

}  // namespace

// Conditions that include h pass over files without a header; discrete_range below version 8 and
// requirement_row hold without one.
bool upgrade_applies(design_upgrade u, const file_age& age) {
    const double v = age.version;
    const bool h = age.header;
    switch (u) {
        // The minor limit counts at every version up to 10 here, so version 9 with minor 40 is
        // out, where before() would take it.
        case design_upgrade::filter_type_items: return h && v <= 10 && age.minor < 33;
        case design_upgrade::element_kind_codes: return h && before(age, 10, 29);
        case design_upgrade::circuit_function_scale: return h && before(age, 7, 45);
        case design_upgrade::pole_zero_graph_kind: return h && v < 8;
        case design_upgrade::fir_type_items: return h && v < 7.1;
        case design_upgrade::discrete_range: return v < 8 || (h && v == 8 && age.minor <= 21);
        case design_upgrade::version7_conversion: return h && v < 7;
        case design_upgrade::coupled_pair_count: return h && before(age, 8.1, 6);
        case design_upgrade::series_first_flag: return h && v < 11;
        case design_upgrade::digital_items: return h && before(age, 8.1, 21);
        case design_upgrade::version72_conversion: return h && v < 7.2;
        case design_upgrade::saved_loss_flag: return h && v <= 8.1;
        case design_upgrade::requirement_row: return v <= 13.2 && age.minor <= 5;
    }
    // Reached by a value the switch has no case for; such an upgrade does not apply.
    return false;
}

// Leaves code 5 free: 4 stays 4, 5 becomes 6. A second pass would give 7, so a stored code may go
// through only once.
int upgraded_fir_type(int code) { return code >= 5 ? code + 1 : code; }
// Items 3 to 10 move up by one, which frees 3; items up to 2 and from 11 on stay.
int upgraded_filter_type_item(int item) { return item > 2 && item < 11 ? item + 1 : item; }
int upgraded_digital_item(int item) { return item > 1 ? item + 1 : item; }

// Files with a header below 7.2 are read by class_code, others by class_index, whose meaning
// depends on class_count. A value outside its table gives -1, so the result needs a test before it
// serves as an item index.
int loaded_class_item(int class_code, int class_index, int class_count, const file_age& age) {
    if (age.header && age.version < 7.2) {
        // The old codes stand in another order: code 2 becomes item 3, 3 becomes 4, and 4 goes
        // back to 2.
        static constexpr int by_code[] = {0, 1, 3, 4, 2};
        return class_code >= 0 && class_code < 5 ? by_code[class_code] : -1;
    }
    if (class_count == 4) {
        // The four-item list lacks items 2 and 5 of the six, so index 2 means item 3 and index 3
        // means item 4.
        static constexpr int by_index[] = {0, 1, 3, 4};
        return class_index >= 0 && class_index < 4 ? by_index[class_index] : -1;
    }
    return class_index >= 0 && class_index < 6 ? class_index : -1;
}

// The reverse of by_index in loaded_class_item: item 3 gives 2 and item 4 gives 3, while items 2
// and 5 have no place among the four and give -1, as does an item out of range.
int four_item_class(int six_item) {
    static constexpr int four[] = {0, 1, -1, 2, 3, -1};
    return six_item >= 0 && six_item < 6 ? four[six_item] : -1;
}

// Works on decibels at or below 0: -20 gives 10 log10(1 - 0.01), about -0.0436, and applying the
// function to that returns -20. At 0 the logarithm would be minus infinity, so 0 stays 0.
long double ripple_in_other_definition(long double r) {
    return r == 0 ? 0.0L : 10.0L * std::log10(1.0L - std::pow(10.0L, r / 10.0L));
}

namespace {
// x with its engineering prefix and without the space that would separate a unit word.
std::string unitless_text(long double x, int digits, bool keep_zeros) {
    std::string t = format_value(x, digits, keep_zeros, "");
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}
}  // namespace

std::string four_digit_text(long double x) { return unitless_text(x, 4, false); }

std::optional<std::string> dielectric_from_velocity_factor(std::string_view text) {
    // The percent sign counts only within the first 11 characters, though the whole text is parsed
    // below. An empty text gets through substr without an exception and then yields no value.
    const std::string_view head = text.substr(0, 11);
    if (head.find('%') == std::string_view::npos) return std::nullopt;
    const long double v = parse_value(std::string(text));
    // With the factor v in percent the constant is (100 / v) squared: 50 gives 10000 / 2500 = 4.
    const long double er = 10000.0L / (v * v);
    // Judged after the division: a v of 0, or one so small that its square vanishes, has given
    // infinity, and neither that nor NaN may reach the text.
    if (v == 0 || !std::isfinite(er)) return std::nullopt;
    return unitless_text(er, 3, true);
}

// A complex zero is written by magnitudes, so both signs are dropped. A real zero keeps its side:
// below 0 the magnitude is followed by RE, otherwise the number stands alone.
std::string loaded_zero_text(long double re, long double im) {
    if (im != 0) return four_digit_text(std::fabs(re)) + ", " + four_digit_text(std::fabs(im));
    return re < 0 ? four_digit_text(-re) + " RE" : four_digit_text(re);
}

// Changes the global records in place, and some steps cannot be repeated (kinds and FIR codes
// shift, G(s) is multiplied), so it must run once per reading. The kinds come first because the
// version 7 part compares typ with today's compound code.
void upgrade_early_records(const file_age& age) {
    // Element kinds: today's codes start at 2 (capacitor).
    if (upgrade_applies(design_upgrade::element_kind_codes, age)) {
        for (int s = 1; s < slot_count; ++s) {
            circuit& c = cir[s];
            for (int j = 0; j <= last_position(c); ++j)
                for (std::uint8_t* kind : {&c.typ[j], &c.pastyp[j]})
                    if (*kind <= 4) *kind = static_cast<std::uint8_t>(*kind + 2);
        }
    }
    // The circuit window's G(s) was stored without the divider of its terminations. A load of 0
    // or below (both resistances 0 give 0/0) leaves the function as it is.
    if (upgrade_applies(design_upgrade::circuit_function_scale, age) && gslcl.val) {
        // Equal terminations give 2, a prg of 0 gives 1. The same factor goes to all three forms
        // of the function below, which keeps them in agreement.
        const double prg = gslcl.param.prg;
        const double prl = gslcl.param.prl;
        const double f = (prg + prl) / prl;
        if (prl > 0 && std::isfinite(f)) {
            gslcl.num *= f;
            gsmplcl *= f;
            gsmslcl *= f;
        }
    }
    if (upgrade_applies(design_upgrade::pole_zero_graph_kind, age))
        for (data* d : {&gsplane, &gsplane_def, &gzplane, &gzplane_def, &gsprotoplane, &gsprotoplane_def}) d->type = 4;
    if (upgrade_applies(design_upgrade::fir_type_items, age))
        for (std::int32_t* t : {&gz.param.ftype, &gzlcl.param.ftype, &gzmp.meml[1].param.ftype,
                                &gzmplcl.meml[1].param.ftype})
            *t = upgraded_fir_type(*t);
    if (upgrade_applies(design_upgrade::discrete_range, age)) gzlcl.param.ranged = gzlcl.param.range;

    // Everything below is for files under version 7 only; a step that younger files need as well
    // belongs above this return.
    if (!upgrade_applies(design_upgrade::version7_conversion, age)) return;
    for (int s = 0; s < slot_count; ++s) {
        circuit& c = cir[s];
        circuit& d = cir_def[s];
        c.npas = 0;
        for (int j = 0; j < circuit::max_elements + 1; ++j) {
            c.lpas[j] = d.lpas[j] = 0;
            c.newele[j] = d.newele[j] = 0;
            long double w = c.param.cutfr;
            // A compound element's loss data belong to its own resonance.
            const long double product = std::fabs(d.tl[j] * d.tc[j]);
            // The product must be above 0 and finite before it is divided by: 1e-12 gives 1 / 1e-6
            // = 1e6. Otherwise w stays at the cutoff frequency.
            if (c.val && c.typ[j] == circuit::compound && product > 0 && std::isfinite(product))
                w = 1.0L / std::sqrt(product);
            c.wo[j] = d.wo[j] = w;
        }
        c.param.prg = static_cast<double>(c.rg);
        c.param.prl = static_cast<double>(c.rl);
        d.param.prg = static_cast<double>(d.rg);
        d.param.prl = static_cast<double>(d.rl);
        c.Wo = d.Wo = c.param.cutfr;
        for (circuit* t : {&cir_bas[s], &d, &c})
            for (int k = 0; k < circuit::max_elements + 1; ++k) t->icoup[k] = t->ires[k] = 0;
        // Copied last, so that the base circuit takes over the converted values of d.
        cir_bas[s] = d;
    }
    gsproto_cir = gsproto;
    for (data* d : {&gsplane, &gzplane}) {
        d->uplane[0] = gsprotoplane.uplane[0];
        d->uplane[1] = gsprotoplane.uplane[1];
    }
    // Both copies are taken after uplane is set, so they carry the new values too.
    gsprotoplane_def = gsplane;
    gzplane_def = gzplane;
    allzero.or = 0;
    for (polyml* m : {&gsmplcl, &gsmslcl, &gzmplcl, &gzmslcl, &gsmp, &gsms, &gzmp, &gzms}) m->repr = m->nopar = 0;
    if (gsproto.val) {
        gsprotom.meml[1] = normalized(gsproto);
        gsprotom.npol = 1;
        gsprotomp = to_sections(gsprotom.meml[1]);
        gsprotomp.normalize();
        for (polyml* m : {&gsprotom, &gsprotomp, &gsprotoms}) {
            poly2l& whole = m->meml[1];
            whole.param = gsproto.param;
            // Must follow the copy of param, which would overwrite it.
            whole.param.proto = 1;
            std::snprintf(whole.caption, sizeof whole.caption, "%s", "Continuous Transfer Function");
            std::memcpy(whole.timestamp, gsproto.timestamp, sizeof whole.timestamp);
            // The copied bytes may fill the field without a terminator.
            whole.timestamp[sizeof whole.timestamp - 1] = '\0';
        }
        gsprotom.meml[1].val = 1;
    }
}

void upgrade_middle_records(const file_age& age) {
    // The pair count once counted the positions that carry a partner or start a coupled pair.
    if (upgrade_applies(design_upgrade::coupled_pair_count, age)) {
        for (circuit_table* t : {&cir, &cir_def, &cirb, &cir_defb})
            for (int s = 1; s < slot_count; ++s) {
                circuit& c = (*t)[s];
                const int n = last_position(c);
                // Without a second element there is no neighbour to test, and npas stays as read.
                if (n <= 1) continue;
                int pairs = 0;
                // Stopping before n keeps j + 1 inside the table. A position that meets both
                // conditions counts once.
                for (int j = 1; j < n; ++j)
                    if ((c.icoup[j] > 0 && c.lbal[j + 1]) || (c.lpas[j] && c.ires[j] == 0)) ++pairs;
                c.npas = pairs;
            }
    }
    if (upgrade_applies(design_upgrade::series_first_flag, age)) {
        design_state& d = design_objects();
        for (int s = 1; s < slot_count; ++s) {
            // The first element of cir_def decides for the slot, and every base and variant table
            // gets the same answer, whatever its own first element is.
            const std::uint8_t series_first = cir_def[s].ori[1] == circuit::series;
            for (int t = 0; t < base_table_count; ++t) (*base_tables()[t])[s].lserfirst = series_first;
            for (int v = 0; v < variant_count; ++v)
                for (int r = 0; r < role_count; ++r)
                    d.variant_table(static_cast<circuit_variant>(v), static_cast<circuit_role>(r))[s].lserfirst =
                        series_first;
        }
    }
}

void upgrade_late_records(const file_age& age) {
    // Older files kept display copies built by rules since changed: both are rebuilt.
    if (upgrade_applies(design_upgrade::version72_conversion, age)) {
        // Older files kept no interval of their own beside a data-transmission type's.
        tnsav = sample_interval;
        for (int s = 0; s < slot_count; ++s) {
            cir_defb[s] = circuit::prepare_display_copy(cir_def[s]);
            cirb[s] = circuit::prepare_display_copy(cir[s]);
        }
    }
    // Has to come after the rebuild above, which replaces whole circuits: files below 7.2 pass
    // this test too, and their new display copies need lares as well.
    if (upgrade_applies(design_upgrade::saved_loss_flag, age)) {
        design_state& d = design_objects();
        for (int s = 1; s < slot_count; ++s) {
            for (circuit_table* t : {&cir, &cirb, &cir_def, &cir_defb, &cir_bas}) (*t)[s].lares = (*t)[s].lres;
            for (int v = 0; v < variant_count; ++v)
                for (circuit_role r : {role_working, role_b, role_def, role_defb}) {
                    circuit& c = d.variant_table(static_cast<circuit_variant>(v), r)[s];
                    c.lares = c.lres;
                }
        }
    }
}

}  // namespace calvera::file
