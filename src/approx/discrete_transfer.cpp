// The discrete transfer-function driver, its final assembly and the sin(x)/x correction.

#include <cstring>

#include "approx/custom_rational.h"
#include "approx/main_window_controls.h"
#include "approx/spec_checks.h"
#include "approx/transfer_drivers.h"
#include "approx/transfer_soundness.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"

namespace {

// What the driver keeps from its entry for the final assembly.
struct entry_state {
    std::int32_t sigdig = 4;
    std::uint8_t zoom = 0;
    std::uint8_t aux = 0;
    std::time_t now = 0;
};
entry_state entry;

void stamp_gz() { set_text_field(gz.timestamp, transfer_time_stamp(entry.now)); }

void blank_discrete_names()
{
    gz.name1[0] = gz.name2[0] = '\0';
    gzlcl.name1[0] = '\0';
    gzmplcl.meml[1].name1[0] = '\0';
    gzmslcl.meml[1].name1[0] = '\0';
}

// The display and default copies of G(z) and its section forms.
void refresh_discrete_copies()
{
    blank_discrete_names();
    gzmlcl.npol = 1;
    gzmlcl.meml[1] = gz;
    gzlcl = gzmlcl.meml[1];
    gzdef = gzlcl;
    gzmplcl = gzmp;
    gzmpdef = gzmplcl;
    if (gzms.repr == 0) {
        gzmslcl = gzms;
        gzmsdef = gzmslcl;
    } else {
        // No parallel form exists for repeated poles; the copies say so rather than offer the
        // sections of an earlier design as this one's.
        gzmslcl.repr = 1;
        gzmsdef.repr = 1;
    }
    for (polyml* m : {&gzmslcl, &gzmplcl}) {
        std::memcpy(m->meml[1].caption, gz.caption, sizeof gz.caption);
        std::memcpy(m->meml[1].timestamp, gz.timestamp, sizeof gz.timestamp);
        m->meml[1].param = gz.param;
        m->meml[1].val = gz.val;
    }
    gzlcl.val = gz.val;
}

// Every factor section of the cascade gets a monic numerator; its leading coefficient moves into
// the gain. A numerator that is the zero polynomial is left as it is.
void canonical_cascade()
{
    for (int i = 1; i <= gzmp.npol; ++i) {
        polysl& n = gzmp.section[i].num;
        while (n.or > 0 && n.co[n.or] == 0.0L) --n.or;
        const long double c = n.co[n.or];
        if (c == 0.0L) continue;
        gzmp.k *= c;
        n *= 1.0L / c;
        n.co[n.or] = 1.0L;
    }
    gzmp.section[0].num = polysl();
    gzmp.section[0].num.co[0] = gzmp.k;
    gzmp.section[0].den = polysl_one;
}

// A G(z) with a coefficient that is not a finite number, or a numerator that cancelled or
// underflowed to zero (a sample rate far above the design's frequencies), is no transfer function
// of the design: it is refused with a notice and left invalid. Its poles are those of a G(s) that
// passed the same gate, mapped into the unit circle, or the user's own in the z-plane window.
// (FIR taps pass the same test in fir_design, since 204 taps or more do not fit G(z).)
bool sound_gz()
{
    if (!refuse_faulty_transfer_function(transfer_function_fault(gz, -1, false))) return true;
    gz.val = 0;
    return false;
}

}  // namespace

poly2l build_sinx_correction(int order_item, sinx_form form)
{
    poly2l c;
    c.reset_to_unity();
    if (order_item < 0 || order_item > 2) return c;
    // Coefficients in ascending powers of z, held as the doubles of the decimals.
    static constexpr double recursive_num[3][4] = {{0, 1.16}, {0, 0, 1.15}, {0, 0, 0, 1.15}};
    static constexpr double recursive_den[3][4] = {
        {0.16, 1}, {-0.02, 0.17, 1}, {0.006, -0.028, 0.172, 1}};
    static constexpr double fir_num[3][4] = {
        {-0.16, 1.16}, {0.05, -0.2, 1.15}, {-0.02, 0.067, -0.2, 1.153}};
    const int m = order_item + 1;
    polyl n(m);
    polyl d(m);
    for (int i = 0; i <= m; ++i) {
        if (form == sinx_form::recursive) {
            n.co[i] = recursive_num[order_item][i];
            d.co[i] = recursive_den[order_item][i];
        } else {
            n.co[i] = fir_num[order_item][i];
            d.co[i] = i == m ? 1.0L : 0.0L;
        }
    }
    c = poly2l(n, d);
    return c;
}

void assemble_discrete_transfer(bool from_conversion)
{
    if (from_conversion) canonical_cascade();
    set_text_field(gz.caption, "Discrete Transfer Function");
    gz.sigdig = entry.sigdig;
    gz.param.sigdig = entry.sigdig;
    gz.zoom = entry.zoom;
    gz.flag = entry.aux;
    gz.param.z = 1;
    fill_param_from_main(gz.param);
    if (fir_mode && gzplane.uplane[0]) {
        // Poles placed by hand make an FIR design recursive.
        itype = 3;
        gz.param.itype = 3;
        fir_mode = 0;
        gz.param.fir = 0;
    }
    stamp_gz();
    gz.val = 1;
    gzmp.meml[1].param = gz.param;
    gzms.meml[1].param = gz.param;
    if (update_gz_copies) refresh_discrete_copies();
}

void compute_discrete_transfer()
{
    entry.zoom = gz.zoom;
    entry.aux = gz.flag;
    entry.sigdig = gz.sigdig;
    entry.now = transfer_time_now();
    gz.name1[0] = '\0';
    gzlcl.name1[0] = '\0';
    gzmplcl.meml[1].name1[0] = '\0';
    gzmslcl.meml[1].name1[0] = '\0';
    gz.name2[0] = '\0';

    if (gz.val) {
        gz.param.z = 1;
        fill_param_from_main(gz.param);
        stamp_gz();
        if (update_gz_copies && gzlcl.val == 0) refresh_discrete_copies();
        return;
    }
    if (!(sample_interval > 0.0)) {
        // A rate typed as no valid number (one too large for the period, say) is named by the
        // specification checks; only a design that passes them meets this notice.
        if (!check_specification()) show_notice("ERROR!", "Sample Rate Cannot be Zero");
        gz.val = 0;
        return;
    }
    if (gzplane.uplane[0] || gzplane.uplane[1]) {
        if (zplane_design() && sound_gz()) assemble_discrete_transfer(false);
        return;
    }
    if (itype == 7 && custom_z_definition(main_controls.CusDef) && !fir_mode) {
        // The z-domain entry is an all-zero (FIR) numerator; a typed denominator defines no G(z)
        // here, and saying so beats a silent empty result.
        const ::param kept = gz.param;
        gz.reset_to_unity();
        gz.param = kept;
        custom_z_denominator_notice();
        return;
    }
    if (fir_mode || digital_transform == 4) {
        if (fir_design()) assemble_discrete_transfer(false);
        return;
    }
    update_gs_copies = 0;
    compute_continuous_transfer();
    if (!gs.val) {
        gz.val = 0;
        return;
    }
    static poly2l correction;
    correction.reset_to_unity();
    if (gz.param.lsync)
        correction = build_sinx_correction(control_item_index(main_controls.Syncor), sinx_form::recursive);
    if (!discrete_section_conversion(correction) || !sound_gz()) return;
    if (!sampled_design_met(correction)) return;
    assemble_discrete_transfer(true);
}
