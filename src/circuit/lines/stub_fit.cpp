// Fitting one stub to the lumped element it stands for: its width from the width-to-height
// ratio of its end kind (within the "Min Width"/"Max Width" limits) and its length from the
// closed form of a line ending in a reactance, so that at the fitting frequency the stub with its
// via inductance (short-circuited end) or open-end capacitance presents exactly the element's
// reactance. A short-circuited stub realised as a segment is fitted together with its partner.

#include <cmath>

#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "numeric/guarded.h"

namespace {

long double atan_d(long double x)
{
    return static_cast<long double>(std::atan(static_cast<double>(x)));
}

// The width limits as one interval [min(lo, hi), max(lo, hi)]; an unset limit is open.
long double clamp_to_limits(long double x)
{
    const line_state& st = lines_state();
    const long double lo = st.width_lower_limit != 0.0L ? st.width_lower_limit : -1e300L;
    const long double hi = st.width_upper_limit != 0.0L ? st.width_upper_limit : 1e300L;
    return std::fmax(std::fmin(x, std::fmax(lo, hi)), std::fmin(lo, hi));
}

}  // namespace

void tstub::fit_to_lumped_value(const tstub& partner, const ::param& p, const ::tsub& sub, int,
                                bool set_width, bool keep_dimensions)
{
    const long double cutfr = p.cutfr;
    long double w0 = cutfr;
    if (band_edge_stub_design(p) && partner.stubval && partner.stublshort != stublshort) {
        const long double wr = 1.0L / std::sqrt(std::fabs(stubsiz * partner.stubsiz));
        w0 = wr < cutfr ? p.bw1 : p.bw2;
    }
    const long double H = sub.total_height();

    if (stublshort && stublseg) {
        if (set_width) stubWid = clamp_to_limits(H * static_cast<long double>(p.Tresval));
        if (!keep_dimensions) compute_line_model(sub, p);
        const long double X1 = w0 * stubsiz, X2 = w0 * partner.stubsiz;
        const long double P = X1 * X2, Q = stubZo * X2;
        long double theta = atan_d(Q * P / (Q * Q - P + 1.0L));
        stubSo = stubSbas = theta * stubVo / w0;
        if (stubWid > stubSo) {
            theta = atan_d(X1 / stubZo);
            stubSo = stubSbas = theta * stubVo / w0;
        }
    } else if (stublshort) {
        if (set_width) stubWid = clamp_to_limits(H * static_cast<long double>(p.Tresval));
        compute_line_model(sub, p);
        const long double X1 = w0 * stubviaind, X2 = w0 * stubsiz;
        const long double theta = atan_d((X2 - X1) / (X1 * X2 / stubZo + stubZo));
        const long double L = theta * stubVo / w0;
        const long double Lm = atan_d(stubsiz * cutfr / stubZo) * stubVo / w0;
        stubSo = stubSbas = std::fmax(L, Lm / 2.0L);
    } else {
        if (set_width) stubWid = clamp_to_limits(H * static_cast<long double>(p.Twidval));
        compute_line_model(sub, p);
        const long double X1 = w0 * stubcap, X2 = w0 * stubsiz;
        const long double theta = atan_d((X2 - X1) / (X1 * X2 * stubZo + 1.0L / stubZo));
        const long double L = theta * stubVo / w0;
        const long double Lm = acotl(1.0L / (stubZo * stubsiz * cutfr)) * stubVo / w0;
        stubSo = stubSbas = std::fmax(L, Lm / 2.0L);
    }
    if (!keep_dimensions) compute_line_model(sub, p);
}
