// The line model of a stub from its width and shape, and the geometry of delta and radial
// stubs. Shape codes: 0 straight, 1 delta (a triangle widening away from the line), 2 radial
// (a circular sector). For shaped stubs every length is measured from the apex: `stubradin`
// is the inner radius where the stub meets its line, `stubSo` the outer radius, `stubradang`
// the apex angle in radians; `stubradineff` and `stubSoeff` are the radii after the edge
// corrections and `stubZo` the radial line's impedance at the effective inner radius.

#include <algorithm>
#include <cmath>
#include <utility>

#include "circuit/lines/line_models.h"
#include "circuit/lines/records.h"
#include "numeric/complex_bessel.h"

namespace {

constexpr long double largest_radial_angle = 2.0L * pi / 3.0L;   // 120 degrees

long double clamp_angle(long double theta)
{
    return std::fmin(std::fmax(theta, 0.0L), largest_radial_angle);
}

// Strip-thickness correction of a width w; both forms meet at w/H = 1/(2 pi).
long double thickness_correction(long double w, long double H, long double t, long double a0)
{
    if (w <= 0.0L) return 0.0L;
    const long double a = w / H <= 1.0L / (2.0L * pi) ? 4.0L * pi * w / t : a0;
    return 1.25L * t * (1.0L + std::log(a)) / pi;
}

long double sqrt_eeff(const tsub& sub, long double width)
{
    return std::sqrt(sub.effective_permittivity_at(width));
}

}  // namespace

bool tstub::compute_line_model(const ::tsub& sub, const ::param& p)
{
    stubviaind = stubcap = 0.0L;
    if (stubtximp == 0) {
        stubsqere = sub.sqrt_er;
        return true;
    }
    if (stubWid <= 0.0L) {
        stubsqere = sub.sqrt_er;
        return false;
    }
    const bool plain_root = stubtximp == 1 || stubtximp == 6;
    if (stubishape == 0) {
        stubsqere = plain_root ? sub.sqrt_er : sqrt_eeff(sub, stubWid);
        stubZo = sub.line_impedance_at(stubWid, stubsqere);
    } else {
        const long double h = sub.tsubh + (stubtximp == 6 ? sub.tsubh2 : 0.0L);
        const long double theta = stubradang;
        stubsqere = plain_root ? sub.sqrt_er
                               : sqrt_eeff(sub, std::sin(theta / 2.0L) * (stubSo + stubradin));
        const long double den = theta * stubradineff * stubsqere;
        // Without an effective inner radius (geometry not computed) there is no radial-line
        // impedance: keep the previous line values and report it.
        if (den == 0.0L) return false;
        stubZo = eta0 * h / den;
    }
    stubVo = light_speed / stubsqere;
    stubLo = stubZo / stubVo;
    stubCo = 1.0L / (stubZo * stubVo);
    stubPVo = 100.0L * stubVo * light_speed_reciprocal;
    stub_loss_hook(sub, *this, p.cutfr, p);
    if (stubishape == 0) compute_end_effects(sub);
    return true;
}

complexl tstub::radial_ratio_at(long double x) const
{
    const complexl gamma(0.5L * x / stubVo, stubAo);
    return tube_bessel_ratio(gamma * stubradineff, gamma * stubSoeff);
}

void transline::update_stub_dimensions()
{
    if (param.Tshape == 0 || tsub.tsubtype == 0) return;
    for (int i = 1; i <= Ns && i < positions; ++i)
        for (int r = 1; r < stub_rows; ++r) {
            tstub& st = stub[r][i];
            if (st.stubval && st.stubishape != 0 && st.stubSo != 0.0L) {
                // A radial stub in shunt reads the port-line widths: store them first.
                if (st.stublradshunt) feed_width_at(i);
                update_shaped_stub(i, st, false);
            }
        }
}

void transline::update_shaped_stub(int i, tstub& st, bool width_from_radius) const
{
    if (st.stubSo == 0.0L || st.stubishape == 0 || tsub.tsubtype == 0) return;
    update_shaped_stub_with(i, st, 2.0L * tsub.total_height() / tsub.tsubt, width_from_radius);
}

void transline::update_shaped_stub_with(int i, tstub& st, long double a0,
                                         bool width_from_radius) const
{
    if (st.stubSo == 0.0L || st.stubishape == 0 || tsub.tsubtype == 0) return;
    const long double s = std::sin(st.stubradang / 2.0L);
    compute_shaped_stub(i, st, s, 2.0L * s, a0, width_from_radius);
}

void transline::compute_shaped_stub(int i, tstub& st, long double s, long double d,
                                    long double a0, bool width_from_radius) const
{
    long double theta = st.stubradang;
    if (!(st.stubSo > 0.0L) || st.stubishape == 0 || tsub.tsubtype == 0 || !(theta > 0.0L) || i < 0
        || i > Ns)
        return;
    const long double H = tsub.total_height();
    if (width_from_radius && st.stubishape == 2)
        st.stubWid = d * st.stubradin;
    else
        st.stubradin = st.stubWid / d;
    if (st.stubishape == 1 || st.stublcirc) {
        st.stubradineff = st.stubradin;
        st.stubSoeff = st.stubSo;
        st.stubsqere = tsub.tsubtype == 1 ? tsub.sqrt_er
                                          : sqrt_eeff(tsub, s * (st.stubSo + st.stubradin));
        st.stubZo = eta0 * H / (theta * st.stubradin * st.stubsqere);
        st.stubVo = light_speed / st.stubsqere;
        return;
    }
    if (st.stubishape == 2) {
        const long double t = tsub.tsubt;
        auto dW = [&](long double w) { return thickness_correction(w, H, t, a0); };
        if (!st.stublradshunt) {
            const long double corr = dW(st.stubWid);
            st.stubradineff = (st.stubWid + corr) / (2.0L * s);
            const long double m = std::fmin(2.0L * H / (pi * st.stubSo), 1.0L / pi);
            st.stubSoeff = st.stubSo * std::sqrt(1.0L + m * (1.7726L - std::log(m))) + corr / d;
        } else {
            const long double w0 = feed_width_at(i);
            const long double R = st.stubradin + dW(w0) / (2.0L * std::cos(theta / 2.0L));
            const long double dX = dW(theta * R);
            st.stubradineff = R + dX / std::sin(theta);
            const long double m = 2.0L * H / (pi * st.stubSo);
            const long double F = 1.0L + m * (1.7726L - std::log(m));
            st.stubSoeff = F < 1e-300L ? st.stubSo + (dX / 2.0L) / s
                                       : (dX / 2.0L) / s + st.stubSo * std::sqrt(F);
        }
        theta = clamp_angle(theta);
        st.stubSbas = st.stubSo;
        st.stubsqere = sqrt_eeff(tsub, std::sin(theta / 2.0L) * (st.stubSo + st.stubradin));
    } else {
        theta = clamp_angle(theta);
        st.stubradineff = st.stubradin;
        st.stubSbas = st.stubSoeff = st.stubSo;
        st.stubsqere = tsub.sqrt_er;
    }
    st.stubZo = eta0 * H / (theta * st.stubradineff * st.stubsqere);
    st.stubVo = light_speed / st.stubsqere;
}

long double transline::feed_width_at(int i)
{
    if ((Widrg == 0.0L && rg != 0.0) || (Widrl == 0.0L && rl != 0.0)) update_port_widths();
    return std::as_const(*this).feed_width_at(i);
}

long double transline::feed_width_at(int i) const
{
    auto usable = [&](int k) { return seg[k].So > 0.0L && seg[k].segWid > 0.0L; };
    long double left = Widrg, right = Widrl;
    if ((Widrg == 0.0L && rg != 0.0) || (Widrl == 0.0L && rl != 0.0)) port_widths(left, right);
    for (int k = std::min(i - 1, positions - 1); k >= 0; --k)
        if (usable(k)) {
            left = seg[k].segWid;
            break;
        }
    for (int k = std::max(i, 0); k <= Ns && k < positions; ++k)
        if (usable(k)) {
            right = seg[k].segWid;
            break;
        }
    return std::fmax(left, right);
}
