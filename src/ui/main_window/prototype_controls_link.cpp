/*
 * Copies a control set's members one by one into a local block, publishes that block as
 * main_controls in a single assignment, and then hands the set's own address to the entry fields.
 * Removal undoes the two steps in reverse order. Both routines replace the whole block, so nothing
 * from an earlier install carries over.
 */
#include "ui/main_window/prototype_controls_link.h"

#include "approx/main_window_controls.h"
#include "ui/main_window/entry_fields.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/param_from_main.h"

// The set is passed on by address as well as copied, so it must not be a temporary: keep it alive
// until remove_prototype_controls has run.
void install_prototype_controls(const calvera::ui::ControlSet& set)
{
    // Starts from the defaults, so a member with no assignment below keeps its default value.
    main_window_controls c;
    c.ZigZag = set.ZigZag;
    c.PasHiLo = set.PasHiLo;
    c.PasHiLo2 = set.PasHiLo2;
    c.EvenPass = set.EvenPass;
    c.EvenStop = set.EvenStop;
    c.ConstrictPassband = set.ConstrictPassband;
    c.FCon = set.FCon;
    c.BandSelect = set.BandSelect;
    c.BesEqui = set.BesEqui;
    c.LinStop = set.LinStop;
    c.Equirip = set.Equirip;
    c.Ndel = set.Ndel;
    c.GausTrans = set.GausTrans;
    c.DelEqui = set.DelEqui;
    c.DelTime = set.DelTime;
    c.Equirip2 = set.Equirip2;
    c.Zquen = set.Zquen;
    c.Tquen = set.Tquen;
    c.Aquen = set.Aquen;
    c.InvLegendre = set.InvLegendre;
    c.InvLegendre2 = set.InvLegendre2;
    c.MagGrid = set.MagGrid;
    c.MagTrZ = set.MagTrZ;
    c.MagZ = set.MagZ;
    c.Zeromin = set.Zeromin;
    c.Zeromax = set.Zeromax;
    c.MaxQ = set.MaxQ;
    c.MinQ = set.MinQ;
    c.HiLoPass = set.HiLoPass;
    c.FilType = set.FilType;
    c.DipType = set.DipType;
    c.FilImp = set.FilImp;
    c.Asymmetric = set.Asymmetric;
    c.OrderHi = set.OrderHi;
    c.ETnull = set.ETnull;
    c.Ripple = set.Ripple;
    c.Ndel2 = set.Ndel2;
    c.Nequ = set.Nequ;
    c.GenResistor = set.GenResistor;
    c.LoadResistor = set.LoadResistor;
    c.ETRg = set.ETRg;
    c.ETRl = set.ETRl;
    c.FIRtaps = set.FIRtaps;
    c.CusDef = set.CusDef;
    c.CusType = set.CusType;
    c.StandardCut = set.StandardCut;
    c.Digital = set.Digital;
    c.ActType = set.ActType;
    c.Syncor = set.Syncor;
    c.RootRaise = set.RootRaise;
    c.CosAlpha = set.CosAlpha;
    c.DataTrans = set.DataTrans;
    c.DataTrans2 = set.DataTrans2;
    c.DataTrans3 = set.DataTrans3;
    c.CusNum = set.CusNum;
    c.CusDen = set.CusDen;
    c.BWcorners = set.BWcorners;
    c.Ntaps = set.Ntaps;
    c.Nataps = set.Nataps;
    // Passes the flag's address, not its value, so a reader sees later changes to it.
    c.controls_updating = &controls_updating;
    c.fill_param_from_main = &fill_param_from_main_window;
    main_controls = c;
    calvera::ui::install_entry_fields(&set);
}

void remove_prototype_controls()
{
    // Passing null replaces the set's address given at install.
    calvera::ui::install_entry_fields(nullptr);
    main_controls = main_window_controls{};
}
