// The specification block from the main window: every computation takes the current design
// through fill_param_from_main, which copies the design globals and reads the window's controls
// into the block's named fields. It never changes the window or the globals.
#include "ui/main_window/param_from_main.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "approx/zero_table.h"
#include "circuit/open_load.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/nearly_equal.h"
#include "numeric/number_text.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "synth/passive_run.h"

using namespace calvera::ui::refresh;

namespace {

std::uint8_t flag(bool b) { return b ? 1 : 0; }

// The decimal number at the start of a control's text, "." being the decimal point whatever the
// process locale; 0 when there is none.
double atof_of(const TControl* c) { return static_cast<double>(text_to_long_double(c->Text())); }

// 1 / the parsed sampling rate of an edit; an empty or zero rate gives a period of 0, never an
// infinite one.
double period_of(const TEdit* rate_edit) {
    const long double rate = parse_value(rate_edit->Text());
    return rate == 0 ? 0.0 : static_cast<double>(1.0L / rate);
}

// "Ripple Def." items "Per.", ".5%", "1%", "2%", "5%", "10%".
double ripple_percent(int item) {
    static constexpr std::array<double, 6> values{0, 0.5, 1, 2, 5, 10};
    return item >= 0 && item < 6 ? values[static_cast<std::size_t>(item)] : 0.0;
}

// "Alpha(%)" items "15", "40", "20", "45", "25", "50", "30", "75", "35", "100".
double cosine_alpha(int item) {
    static constexpr std::array<double, 10> values{0.15, 0.40, 0.20, 0.45, 0.25, 0.50, 0.30, 0.75, 0.35, 1.00};
    return item >= 0 && item < 10 ? values[static_cast<std::size_t>(item)] : 0.0;
}

// The class of a design typed in as a transfer function, from G(s): equal orders give high pass
// (numerator constant 0) or band stop; a lower numerator order with constant 0 gives band pass;
// everything else low pass.
void class_from_gs(param& p) {
    const int num = gs.num.or;
    const int den = gs.den.or;
    const bool zero_constant = num >= 0 && gs.num.co[0] == 0;
    p.lopas = p.hipas = p.bpass = p.bstop = 0;
    if (num == den && zero_constant) {
        p.hipas = 1;
    } else if (num == den) {
        p.bstop = 1;
    } else if (num < den && zero_constant) {
        p.bpass = 1;
    } else {
        p.lopas = 1;
    }
}

void fill_line_fields(const TMain& m, param& p) {
    const std::string top = m.ETDistribTop->Text();
    const bool rglc = selected_text(m.PhysType) == "RGLC";
    const bool spaced = top == "Spaced Stubs";
    p.Tseg = 1;
    p.Tcap = flag(top == "Stepped Impedance");
    p.Tcoup = flag((bpass && m.ETDistribTop->ItemIndex() > 2) || (bstop && top == "Notch Resonators"));
    p.indtrans = flag(top == "Inductor Translation");
    p.Tequal = flag(on(m.ETequal) || on(m.ETequalFin));
    p.Tostub = flag(on(m.ETostub));
    p.Tstub = flag(spaced);
    p.Tshape = lopas ? (on(m.ETrad) ? 2 : on(m.ETdel) ? 1 : 0) : 0;
    p.Tfixwidrad = flag(on(m.ETfixwid) && !rglc && !spaced);
    p.Tfixrad = flag(on(m.ETfixrad) && !rglc && !spaced);
    p.Tfixres = flag(on(m.ETfixres) && !rglc && !spaced);
    p.Tradval = atof_of(m.ETradval);
    p.Twidval = atof_of(m.ETwidval);
    p.Tresval = atof_of(m.ETresval);
    p.adjlen = flag(on(m.ETadjlen) && !rglc);
    p.adjradwid = flag(on(m.ETadjradwid) && !rglc);
    p.adjradlen = flag(on(m.ETadjradlen) && !rglc);
    p.TOffsetval = on(m.ETOffset) ? atof_of(m.ETOffsetVal) : 0.0;
    if (p.Tshape != 0) {
        p.Tsplit = flag(on(m.ETradsplit));
        p.Tsplitrat = atof_of(m.ETsplitang);
        p.Taltstub = flag(on(m.ETRadAlternate));
    } else {
        p.Tsplit = flag(on(m.ETsplit));
        p.Tsplitrat = atof_of(m.ETsplitrat);
        p.Taltstub = flag(on(m.ETAlternate));
    }
    int kind = m.PhysType->ItemIndex();
    if (kind == 3) kind = 4;
    if (on(m.ETCover) && kind > 1) {
        kind += 1;
    } else if (on(m.ETUnbal) && kind == 1) {
        kind = 6;
    }
    p.partximp = kind;
    p.TDistTop = shown(m.ETDistribTop) ? m.ETDistribTop->ItemIndex() : 0;
    p.TWide = flag(on(m.ETWideBand));
    p.TViaEnds = flag(on(m.ETViaEnds));
    p.TPinned = flag(on(m.ETPinned));
    p.TTapped = flag(on(m.ETTapped));
    p.TStubEqu = flag(on(m.ETStubEqu));
    p.openshuntstubs = flag(on(m.ETOpenShuntStubs));
    p.groundside = m.ETGroundSide->ItemIndex();
    p.hairtune = top == "Hairpin" ? (on(m.HairTune1) ? 1 : 2) : 0;
}

// The digital transformation bytes, in the order of the transformation codes 0, 1, 2, 3, 5, 6.
void set_transformation(param& p, int code, bool allowed) {
    p.bilin = flag(allowed && code == 0);
    p.zmatched = flag(allowed && code == 1);
    p.impinvar = flag(allowed && code == 2);
    p.stepinvar = flag(allowed && code == 3);
    p.impmod = flag(allowed && code == 5);
    p.stepmod = flag(allowed && code == 6);
}

}  // namespace

bool class_from_selection(const TMain& m) {
    // The class is the user's selection unless the design is typed in as a transfer function
    // (a custom "Act S" design or the custom type 11) or is a matching network; whether the box
    // happens to be shown (a maximised embedded window hides it) does not matter.
    if (Zmode) return false;
    const bool custom_response = (shown_type == 7 && m.CusDef->ItemIndex() == 1) || shown_type == 11;
    return !custom_response;
}

void fill_param_from_window(const TMain& m, param& p) {
    // 1. The fields the caller keeps.
    const param in = p;
    p = param{};
    p.sigdig = in.sigdig;
    p.qtype = in.qtype;
    p.zoom = in.zoom;
    p.diglim = in.diglim;
    p.z = in.z;
    p.bilin = in.bilin;
    p.zmatched = in.zmatched;
    p.impinvar = in.impinvar;
    p.stepinvar = in.stepinvar;
    p.impmod = in.impmod;
    p.stepmod = in.stepmod;
    p.prewarp = in.prewarp;
    p.range = in.range;
    p.ranged = in.ranged;
    p.rmid = in.rmid;
    p.equw1 = in.equw1;
    p.equw2 = in.equw2;
    if (diplex || diplex2) {
        p.diplo = in.diplo;
        p.diphi = in.diphi;
    }
    if (diplex2) p.dipmid = in.dipmid;

    // 2. The fields in order.
    p.norder = norder;
    p.norderhi = norderhi;
    p.plasym = flag(on(m.Asymmetric) ||
                    (on(m.PasHiLo2) && rgvalue != 0 && rlvalue != 0 && !nearly_equal_double(rgvalue, rlvalue, 1e-4)));
    p.plasymCheck = flag(on(m.Asymmetric));
    p.itype = itype;
    p.itypes = itypes;
    p.ftype = ftype;
    p.diptype = (diplex || diplex2) ? m.DipType->ItemIndex() : 0;
    p.lafliphi = lfliphi;
    if (class_from_selection(m)) {
        p.lopas = lopas;
        p.hipas = hipas;
        p.bpass = bpass;
        p.bstop = bstop;
        p.lopasN = lopasN;
        p.hipasN = hipasN;
        p.bpassN = bpassN;
        p.bstopN = bstopN;
        p.diplex = diplex;
        p.diplex2 = diplex2;
        p.diplexN = diplexN;
        p.alpas = flag(itype == 9);
        // The corner tables hold 16 entries, 1 .. 2 npass (+ 1 for a stop corner): a band count
        // from a design file beyond that is held at the largest count that fits.
        const int bands = std::clamp(ntpass, 0, max_multi_bands);
        p.npass = bands;
        for (int i = 1; i <= 2 * bands; ++i) {
            p.ncpassN[i] = ntcpassN[i];
            p.ncstopN[i] = ntcstopN[i];
        }
        if (lopasN || hipasN) p.ncstopN[2 * bands + 1] = ntcstopN[2 * bands + 1];
    } else {
        class_from_gs(p);
    }
    p.lgsplaneup = lgsplaneup;
    p.ltrans = implementation.transline;
    p.lhz = lhz;
    p.ldb = ldb;
    p.stcut = stcut;
    p.cenfreq = cenfreq;
    p.cutfr = line_edges_prewarped ? cutfr_unwarped : cutfr;
    p.dbcut = dbcut;
    p.dbrip = static_cast<double>(dbrip);
    p.riprat = riprat;
    p.bw = bw;
    p.bw1 = bw1;
    p.bw2 = bw2;
    p.bwd = outer_band_width;
    p.bwd1 = outer_lower_edge;
    p.bwd2 = outer_upper_edge;
    p.passf = static_cast<double>(passf);
    p.passfhi = static_cast<double>(passfhi);
    p.stopdb = stopdb;
    p.stopdbhi = stopdbhi;
    p.stopfreq = stopfreq;
    p.stopfreqhi = stopfreqhi;
    p.stopfreqdb = stopfreqdb;
    p.passfdb = static_cast<double>(passfdb);
    p.stoprip = stoprip;
    p.cutdel = static_cast<double>(cutdel);
    if (switched_cap()) {
        p.tn = period_of(m.Srate);
    } else if (digital()) {
        p.tn = sample_interval;
    } else {
        p.tn = period_of(m.Frequency);
    }
    p.evenor = evenor;
    p.evenorstop = flag(evenor && (on(m.EvenStop) || norderhi != 0));
    p.evenorpass = flag(evenor && (on(m.EvenPass) || norderhi != 0));
    p.prg = static_cast<double>(parse_value(m.GenResistor->Text()));
    // As entered; a load taken as the open load (0, or a finite one the rules count as open, the
    // open load's own value included) is 0.
    const long double load = parse_value(m.LoadResistor->Text());
    p.prl = calvera::loads::taken_as_open_load(p.prg, load) ? 0.0 : static_cast<double>(load);
    // The form choices of the live transfer-function windows.
    p.Sform = continuous_form_choice;
    p.Zform = discrete_form_code;
    p.zeros = flag(zerosor() > 0);
    if (zerosor() > 0 && (itype == 2 || itype == 3)) {
        for (int k = 1; k <= zerosor(); ++k) {
            const long double x = zerosco(k);
            const long double y = zeroscoim(k);
            if (x > 0 && y > 0) {
                ++p.zeroq;
            } else if (x < 0) {
                ++p.zeror;
            } else if (x > 0) {
                ++p.zeroi;
            }
        }
    }
    p.kaiscon = kaiscon;
    p.alpcos = alpcos;
    p.fir = flag((fir_mode || (digital_transform == 4 && itype != 7)) && (digital() || switched_cap()));
    p.logdef = logdef;
    p.cusdef = m.CusDef->ItemIndex();
    p.custype = m.CusType->ItemIndex();
    p.lsync = flag(on(m.SyncDroop));
    p.isync = m.Syncor->ItemIndex() + 1;
    if (digital()) {
        set_transformation(p, digital_transform, !p.fir && p.z);
        p.prewarp = flag(p.bilin && on(m.Alias));
    } else if (switched_cap()) {
        static constexpr std::array<int, 6> codes{0, 1, 2, 3, 5, 6};
        const int item = m.SwDigital->ItemIndex();
        const int code = item >= 0 && item < 6 ? codes[static_cast<std::size_t>(item)] : -1;
        set_transformation(p, code, !p.fir && !ticked(m.Lanalog));
        p.prewarp = flag(p.bilin && ticked(m.SwAlias));
    }
    p.firapprox =
        flag(digital() && p.fir && digital_transform == 4 && p.z && selected_text(m.IIRFIR) == "IIR");
    p.qind = qind;
    p.qcap = qcap;
    p.rsind = rsind;
    p.rscap = rscap;
    p.rpind = rpind;
    p.rpcap = rpcap;
    p.Xcap = Xcap;
    p.Xind = Xind;
    p.TRg = static_cast<double>(parse_value(Zmode ? m.ETZo->Text() : m.ETRg->Text()));
    p.TRl = static_cast<double>(parse_value(m.ETRl->Text()));
    p.TRo = static_cast<double>(TRo);
    p.TGo = static_cast<double>(TGo);
    p.TVo = static_cast<double>(TVo);
    p.PVo = static_cast<double>(PVo);
    p.TZo = static_cast<double>(TZo);
    p.TSo = static_cast<double>(TSo);
    p.Dsego = static_cast<double>(Dsego);
    p.Tnull = static_cast<double>(Tnull);
    p.Dnull = static_cast<double>(Dnull);
    p.Tcomb = flag(on(m.ETcomb));
    p.Tunits = ETunits;
    double* losses[8] = {&p.Tlq, &p.Tcq, &p.Tls, &p.Tcs, &p.Tlp, &p.Tcp, &p.reserved1, &p.reserved2};
    for (int i = 0; i < 8; ++i) *losses[i] = line_losses[i];
    p.GausTrans = m.GausTrans->ItemIndex();
    p.linstop = flag(on(m.LinStop));
    p.besequi = flag(on(m.BesEqui));
    // The delay equaliser is in force where its order shows: the distributed page hides the box
    // itself and keeps its order (and the realisation's balanced blocks) while it is ticked.
    p.equal = flag(ticked(m.Equal) && shown(m.Nequ));
    p.Nequ = int_of(m.Nequ);
    p.Ndel = atof_of(m.Ndel);
    p.Ndel2 = on(m.DelEqui) ? atof_of(m.Ndel2) : 0.0;
    p.Equirip = ripple_percent(m.Equirip->ItemIndex());
    p.Equirip2 = ripple_percent(m.Equirip2->ItemIndex());
    p.frol = frol;
    p.CosAlpha = cosine_alpha(m.CosAlpha->ItemIndex());
    p.rootraise = flag(on(m.RootRaise));
    p.datatrans = flag(on(m.DataTrans));
    p.datatrans2 = flag(on(m.DataTrans2));
    p.datatrans3 = flag(on(m.DataTrans3));
    p.deltime = flag(on(m.DelTime));
    p.lLoHiMid = flag(diplex2 && shown(m.DipType) && m.DipType->ItemIndex() > 0);
    p.lequw = flag(!on(m.Equw));
    p.equdb = atof_of(m.Equdb);
    if (distributed()) fill_line_fields(m, p);
    p.pleapminop = flag(on(m.LeapMinOp));
    p.pleapopt = flag(on(m.LeapOpt));
    p.pleapalt = flag(on(m.LeapAlt));
    p.zor = gz.num.or;
    p.constrict = constrictvar;
    p.bandconstrict = shown(m.BandSelect) ? m.BandSelect->ItemIndex() : 0;
    p.constrictval = constrictval;
    p.invleg = flag(on(m.InvLegendre) || on(m.InvLegendre2));
    p.Ersel = m.ETVo_Select->ItemIndex();
    p.lgval = flag(itype == 7 && selected_text(m.CusDef) == "Gvals");
    p.lapassloss = lpasslossin;
    p.lapasshilo = flag(lumped() && (on(m.PasHiLo) || on(m.PasHiLo2)));
    p.lapasshilo2 = flag(lumped() && on(m.PasHiLo2));
    p.lamatchz = flag(lumped() && on(m.MatchZ));
    p.zlzmode = flag(Zmode && (lumped() || distributed()));
    if (p.zlzmode) {
        p.ztype1 = flag(on(m.Type1));
        p.ztype2 = flag(on(m.Type2));
        p.zzshort = flag(selected_text(m.Zstubend) == "Short");
        p.zfseries = flag(on(m.Fseries) || on(m.Tseries));
        p.zfshunt = flag(on(m.Fshunt) || on(m.Tshunt));
        p.zcart = m.Zdef->ItemIndex();
        p.zxdef = shown(m.Xdef) ? m.Xdef->ItemIndex() : 0;
    }
}

void read_part_losses_from_window(const TMain& m) {
    read_part_losses({m.Lqdef, m.Cqdef, m.Lrsdef, m.Crsdef, m.Lrpdef, m.Crpdef, m.LXdef, m.CXdef});
}

void fill_param_from_main_window(param& p) {
    if (Main != nullptr) fill_param_from_window(*Main, p);
}
