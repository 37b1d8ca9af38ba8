// The shared control set: every control that the show-hints switches of the main window and
// of the settings dialog name exists with its kind, caption and items, the pointers reach the
// named controls, parents come before children, and nothing runs while the set is built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/main_window/control_set.h"
#include "ui/main_window/main_window.h"

using calvera::ui::build_control_set;
using calvera::ui::control_specs;
using calvera::ui::ControlSet;

namespace {

// The kind of a control, most derived kind first.
std::string kind_of(const TControl* c) {
// Expands to a test of the parameter c of the enclosing function that returns the class name as
// text, so the string in a table row must be spelled exactly like the class. The macro carries its
// own semicolon, which is why the uses below have none.
#define KIND(k) \
    if (dynamic_cast<const k*>(c)) return #k;
    // A dynamic_cast also succeeds for a base class, so the first match wins and a base placed
    // before its derived class would hide it. A control of a kind not listed, or a null pointer,
    // falls through to "?", which matches no row of the tables.
    KIND(TRadioGroup) KIND(TGroupBox) KIND(TMemo) KIND(TEdit) KIND(TBitBtn) KIND(TButton) KIND(TCheckBox)
    KIND(TRadioButton) KIND(TComboBox) KIND(TListBox) KIND(TScrollBar) KIND(TStringGrid) KIND(TValueListEditor)
    KIND(TTabControl) KIND(TStaticText) KIND(TLabel) KIND(TImage) KIND(TPanel) KIND(TVanterBasic) KIND(TFrame)
    KIND(TSpeedButton)
#undef KIND
    return "?";
}

// Flattens the choices of a control to one string so that a single comparison checks their texts,
// their number and their order. A tab control with the tabs Topology and Parasitics gives
// "Topology|Parasitics". An item that held a bar itself would read as two items.
std::string items_of(const TControl* c) {
    // Stays null for the kinds that have no list, such as edits, buttons and check boxes.
    const TStrings* list = nullptr;
    if (auto* g = dynamic_cast<const TRadioGroup*>(c)) list = g->Items();
    if (auto* b = dynamic_cast<const TComboBox*>(c)) list = b->Items();
    if (auto* l = dynamic_cast<const TListBox*>(c)) list = l->Items();
    if (auto* t = dynamic_cast<const TTabControl*>(c)) list = t->Tabs();
    std::string text;
    // A control without a list gives the same empty text as one whose list is empty, so the tables
    // write "" for both.
    if (!list) return text;
    // The bar goes before each item but the first (i is 0 there), so no bar is left at the end:
    // two items give one bar.
    for (int i = 0; i < list->Count(); ++i) text += (i ? "|" : "") + list->Strings(i);
    return text;
}

// One row of the tables that drive HintControl. The fields point to string literals, which live as
// long as the program, so the rows can be copied freely into the test parameters.
struct expected_control {
    const char* name;
    // Compared with the result of kind_of, so only a class in its KIND list can match. A row for a
    // new kind of control needs that class added there first, ahead of its bases.
    const char* kind;
    const char* caption;  // for edits and combo boxes: the caption of their label
    // The item texts in order, joined as items_of joins them; "" for a kind without items.
    const char* items;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as the struct. Without it a failing case would print the raw bytes of the row
// instead of the control's name.
void PrintTo(const expected_control& e, std::ostream* os) { *os << e.name; }

// Every control whose ShowHint the main window's or the settings dialog's hint switch sets.
const expected_control hint_controls[] = {
    {"GenResistor", "TEdit", "Source Res", ""},
    {"LoadResistor", "TEdit", "Load Res", ""},
    {"Lqdef", "TEdit", "Def Ind Q", ""},
    {"Cqdef", "TEdit", "Def Cap Q", ""},
    {"Lrsdef", "TEdit", "Def Ind Rs", ""},
    {"Crsdef", "TEdit", "Def Cap Rs", ""},
    {"Lrpdef", "TEdit", "Def Ind Rp", ""},
    {"Crpdef", "TEdit", "Def Cap Rp", ""},
    {"LXdef", "TEdit", "Def Ind Cp", ""},
    {"CXdef", "TEdit", "Def Cap Ls", ""},
    {"ETlq", "TEdit", "Def Ind Q", ""},
    {"ETcq", "TEdit", "Def Cap Q", ""},
    {"ETls", "TEdit", "Def Ind Rs", ""},
    {"ETcs", "TEdit", "Def Cap Rs", ""},
    {"ETlp", "TEdit", "Def Ind Rp", ""},
    {"ETcp", "TEdit", "Def Cap Rp", ""},
    {"ETlXr", "TEdit", "Def Ind Cp", ""},
    {"ETcXr", "TEdit", "Def Cap Ls", ""},
    {"GenBias", "TCheckBox", "VSG Analysis", ""},
    {"Qcomp", "TCheckBox", "Q Comp", ""},
    {"Fshunt", "TCheckBox", "1st Ele Shunt", ""},
    {"Fseries", "TCheckBox", "1st Ele Series", ""},
    {"MinInd", "TCheckBox", "Min Inductors", ""},
    {"ZigZag", "TCheckBox", "Zig Zag", ""},
    {"ZigRes", "TCheckBox", "Set Source Res", ""},
    {"EqualInd", "TCheckBox", "Equal Inductors", ""},
    {"CapGround", "TCheckBox", "Node Cap Grounds", ""},
    {"MatchZ", "TCheckBox", "Match Impedance", ""},
    {"BridgeT", "TCheckBox", "BridgeT", ""},
    {"CirAltOri", "TCheckBox", "LC on 2nd Position", ""},
    {"PasHiLo", "TCheckBox", "High / Low Pass", ""},
    {"PasHiLo2", "TCheckBox", "Hi/Lo 2", ""},
    {"MinCapInd", "TRadioGroup", "Minimum", "Ind|Cap"},
    {"Zquen", "TRadioGroup", "Zeros Sequencing", "<->|-->|<--"},
    {"Aquen", "TRadioGroup", "Zeros Sequencing", "<->|-->|<--"},
    {"ComplexCir", "TCheckBox", "Complex Terminate", ""},
    {"Alias", "TCheckBox", "Prewarp", ""},
    {"Invarmod", "TCheckBox", "Modified Invariant", ""},
    {"SyncDroop", "TCheckBox", "Correct for Sinx/x", ""},
    {"FIRopt", "TRadioGroup", "Optimize Option", "1|2"},
    {"Syncor", "TRadioGroup", "Sinx/x Order", "1|2|3"},
    {"Frequency", "TEdit", "", ""},
    {"Again", "TEdit", "", ""},
    {"Arcon", "TEdit", "", ""},
    {"Acomp", "TEdit", "", ""},
    {"Afingain", "TCheckBox", "Final Gain Stage", ""},
    {"PosPart", "TCheckBox", "Equal Parts Gain", ""},
    {"Tcaps", "TCheckBox", "T Caps", ""},
    {"BTalt", "TCheckBox", "Alternate Notch", ""},
    {"NTeven", "TCheckBox", "TwinT Notch", ""},
    {"Anofirst", "TCheckBox", "Absorb 1st Orders", ""},
    {"Anosecond", "TCheckBox", "Absorb 2nd Orders", ""},
    {"FDNRhilo", "TRadioGroup", "Narrow Band Approx", "Low Pass|High Pass"},
    {"TopCaps", "TCheckBox", "Top Caps", ""},
    {"LeapMinOp", "TCheckBox", "Min Op Amps", ""},
    {"LeapAlt", "TCheckBox", "Alternate Topology", ""},
    {"LeapOpt", "TCheckBox", "Optimal Settings", ""},
    {"HiLoStages", "TCheckBox", "High/Low Stages", ""},
    {"Acompyes", "TCheckBox", "Pos  Enhance", ""},
    {"Orout", "TEdit", "R Out", ""},
    {"Orin", "TEdit", "R In", ""},
    {"Ocin", "TEdit", "C In", ""},
    {"Ogain", "TEdit", "Gain*BW", ""},
    {"Obw", "TEdit", "BW (Hz)", ""},
    {"OpAmpSelect", "TRadioGroup", "Real Op Amp Gain Def", "Gain*Bw|DC Gain"},
    {"Crshunt", "TEdit", "Default Resistor Shunt Capacitance", ""},
    {"Oideal", "TCheckBox", "Ideal Op Amps", ""},
    {"Rideal", "TCheckBox", "Ideal Resistors", ""},
    {"Sgain", "TEdit", "", ""},
    {"Sccon", "TEdit", "", ""},
    {"Srate", "TEdit", "Switch Rate (Hz)", ""},
    {"Sfingain", "TCheckBox", "Final Gain Stage", ""},
    {"Snofirst", "TCheckBox", "Absorb 1st Orders", ""},
    {"SHiLoStages", "TCheckBox", "High/Low Stages", ""},
    {"Lanalog", "TCheckBox", "Analog Equivalent", ""},
    {"SwAlias", "TCheckBox", "Prewarp", ""},
    {"SWrin", "TEdit", "R In", ""},
    {"SWcin", "TEdit", "", ""},
    {"SWgain", "TEdit", "", ""},
    {"SWslew", "TEdit", "Slew Rate", ""},
    {"SWclip", "TEdit", "Clip Voltage", ""},
    {"Trn_Gen_Bias", "TCheckBox", "VSG Analysis", ""},
    {"Tshunt", "TCheckBox", "1st Ele Shunt", ""},
    {"Tseries", "TCheckBox", "1st Ele Series", ""},
    {"ETcomb", "TCheckBox", "Combine Stubs", ""},
    {"ETsegs", "TCheckBox", "Use Series Segs", ""},
    {"ETostub", "TCheckBox", "Open Stub Ground", ""},
    {"ETequal", "TCheckBox", "Equal Width Approx", ""},
    {"ETequalFin", "TCheckBox", "Equal Width Approx", ""},
    {"ETCover", "TCheckBox", "With Cover", ""},
    {"ETUnbal", "TCheckBox", "Unbalanced", ""},
    {"ER_Loss", "TCheckBox", "Er Selection Losses", ""},
    {"ETrad", "TCheckBox", "Radial Stubs", ""},
    {"ETdel", "TCheckBox", "Delta Stubs", ""},
    {"ETfixwid", "TCheckBox", "Capacitor", ""},
    {"ETfixres", "TCheckBox", "Inductor", ""},
    {"ETadjlen", "TCheckBox", "Adjust Length on Limit", ""},
    {"ETadjradwid", "TCheckBox", "Adjust Width on Max Limit", ""},
    {"ETadjradlen", "TCheckBox", "Adjust Length on Max Limit", ""},
    {"ETOffset", "TCheckBox", "Offset", ""},
    {"ETradval", "TEdit", "", ""},
    {"ETwidval", "TEdit", "", ""},
    {"ETresval", "TEdit", "", ""},
    {"ETOffsetVal", "TEdit", "", ""},
    {"ETsplit", "TCheckBox", "Split Wide Stubs", ""},
    {"ETradsplit", "TCheckBox", "Split Wide Angle Stubs", ""},
    {"ETsplitrat", "TEdit", "", ""},
    {"ETsplitang", "TEdit", "", ""},
    {"Tquen", "TRadioGroup", "Zeros Sequencing", "<->|-->|<--"},
    {"ETRg", "TEdit", "", ""},
    {"ETRl", "TEdit", "", ""},
    {"ETVo", "TEdit", "", ""},
    {"ETRo", "TEdit", "R per Len", ""},
    {"ETGo", "TEdit", "G per Len", ""},
    {"ETSo", "TEdit", "", ""},
    {"ETnull", "TEdit", "", ""},
    {"PhysType", "TRadioGroup", "", "RGLC|Stripline|Microstrip|Suspend"},
    {"WidMax", "TEdit", "Max Width", ""},
    {"GapMax", "TEdit", "", ""},
    {"WidMin", "TEdit", "Min Width", ""},
    {"GapMin", "TEdit", "", ""},
    {"ETlimits", "TCheckBox", "Apply Limits", ""},
    {"ETOptimize", "TCheckBox", "Optimize", ""},
    {"ComplexTrn", "TCheckBox", "Complex Terminate", ""},
    {"Order", "TEdit", "", ""},
    {"OrderHi", "TEdit", "", ""},
    {"Ntaps", "TEdit", "", ""},
    {"Nataps", "TEdit", "", ""},
    {"EvenOrder", "TCheckBox", "Even Order Mod", ""},
    {"EvenPass", "TCheckBox", "Mod Pass", ""},
    {"EvenStop", "TCheckBox", "Mod Stop", ""},
    {"Asymmetric", "TCheckBox", "Asymmetric", ""},
    {"SetSource", "TCheckBox", "Set Src Res", ""},
    {"SourceCmp", "TCheckBox", "Comp Source", ""},
    {"Equal", "TCheckBox", "Delay Equalize", ""},
    {"Nequ", "TEdit", "", ""},
    {"Equdb", "TEdit", "", ""},
    {"Ripple", "TEdit", "", ""},
    {"StandardCut", "TCheckBox", "Standard Pass Band Atten", ""},
    {"CutOffAtten", "TEdit", "", ""},
    {"StopBand", "TRadioGroup", "Stop Band", "Ratio|Freq|Atten (dB)"},
    {"RootRaise", "TCheckBox", "Root Raised Cosine", ""},
    {"DataTrans", "TCheckBox", "Data Transmission Filter 1", ""},
    {"Parts1But", "TButton", "Parts1", ""},
    {"Parts2But", "TButton", "Parts2", ""},
    {"Parts3But", "TButton", "Parts3", ""},
    {"GausTrans", "TRadioGroup", "Transition", "None|3 dB|6 dB|9 dB|12 dB|15 dB"},
    {"CosAlpha", "TRadioGroup", "Alpha(%)", "15|40|20|45|25|50|30|75|35|100"},
    {"Equirip", "TRadioGroup", "Ripple Def.", "Per.|.5%|1%|2%|5%|10%"},
    {"Equirip2", "TRadioGroup", "Ripple Def", "Per.|.5%|1%|2%|5%|10%"},
    {"Ndel", "TEdit", "", ""},
    {"Ndel2", "TEdit", "", ""},
    {"BWcorners", "TRadioGroup", "Pass Band  Def", "Center Freq|Corner Freqs"},
    {"F1", "TEdit", "", ""},
    {"F2", "TEdit", "", ""},
    {"FCon", "TEdit", "", ""},
    {"F3", "TEdit", "", ""},
    {"F3a", "TEdit", "", ""},
    {"BWd", "TEdit", "", ""},
    {"Dbw1", "TEdit", "", ""},
    {"Dbw2", "TEdit", "", ""},
    {"Dcen1", "TEdit", "", ""},
    {"Dcen2", "TEdit", "", ""},
    {"RipRat", "TEdit", "", ""},
    {"DipType", "TRadioGroup", "Diplxer Type", "LO/HI/MID|BP 1|BP 2"},
    {"DelEqui", "TCheckBox", "Equiripple Delay", ""},
    {"BesEqui", "TCheckBox", "Equiripple Delay", ""},
    {"Minf", "TEdit", "", ""},
    {"Maxf", "TEdit", "", ""},
    {"Mint", "TEdit", "", ""},
    {"Maxt", "TEdit", "", ""},
    {"RadHz", "TRadioGroup", "Freq Scale", "Rad/Sec|Hertz|Dumb"},
    {"Logdef", "TCheckBox", "Log", ""},
    {"Zeros", "TButton", "Add Stop Band Zeros", ""},
    {"FilType", "TRadioGroup", "Filter Type", "Gaussian|Bessel|Butterworth|Legendre|Chebyshev I|Chebyshev II|Hourglass|Elliptic|Custom|Raised Cos|Matched|Delay"},
    {"HiLoPass", "TRadioGroup", "Filter Class", "Low Pass|High Pass|Diplexer 1|Band Pass|Band Stop|Diplexer 2"},
    {"ClassesN", "TCheckBox", "Multiple Bands", ""},
    {"MultiGrid", "TStringGrid", "", ""},
    {"F1m", "TEdit", "Freq", ""},
    {"FilImp", "TRadioGroup", "Implementation", "Lumped|Distrib|Active|SwCap|Digital"},
    {"DataRate", "TEdit", "", ""},
    {"Interp", "TRadioGroup", "Interpolation", "Cubic|Linear"},
    {"ReadData", "TButton", "Read Data", ""},
    {"ClearData", "TButton", "Clear Data", ""},
    {"Dclose", "TButton", "Close", ""},
    {"LinStop", "TCheckBox", "Stop Band", ""},
    {"AlpCos", "TEdit", "", ""},
    {"F4", "TEdit", "", ""},
    {"ConstrictPassband", "TCheckBox", "Constrict Ripple", ""},
    {"BandSelect", "TRadioGroup", "% of Band", "Pass|Stop|Both"},
    {"ZdefTrnRS", "TRadioGroup", "Z Definition", "Polar|Cartesian|Parallel|Real"},
    {"ZdefTrnRL", "TRadioGroup", "Z Definition", "Polar|Cartesian|Parallel|Real"},
    {"ZdefCirRS", "TRadioGroup", "Z Definition", "Polar|Cartesian|Parallel|Real"},
    {"ZdefCirRL", "TRadioGroup", "Z Definition", "Polar|Cartesian|Parallel|Real"},
    {"XdefTrnRS", "TRadioGroup", "JX Def", "Reac|Ind|Cap"},
    {"XdefTrnRL", "TRadioGroup", "JX Def", "Reac|Ind|Cap"},
    {"XdefCirRS", "TRadioGroup", "JX Def", "Reac|Ind|Cap"},
    {"XdefCirRL", "TRadioGroup", "JX Def", "Reac|Ind|Cap"},
    {"ZTrnRScomp", "TCheckBox", "Impedance Compensate", ""},
    {"ZTrnRLcomp", "TCheckBox", "Impedance Compensate", ""},
    {"ZCirRScomp", "TCheckBox", "Impedance Compensate", ""},
    {"ZCirRLcomp", "TCheckBox", "Impedance Compensate", ""},
    {"ETRgz", "TEdit", "", ""},
    {"ETRlz", "TEdit", "", ""},
    {"LoadResistorz", "TEdit", "", ""},
    {"GenResistorz", "TEdit", "", ""},
    {"ZorTrnRS", "TEdit", "", ""},
    {"ZorTrnRL", "TEdit", "", ""},
    {"ZorCirRS", "TEdit", "", ""},
    {"ZorCirRL", "TEdit", "", ""},
    {"ZgridTrnRS", "TStringGrid", "", ""},
    {"ZgridTrnRL", "TStringGrid", "", ""},
    {"ZgridCirRS", "TStringGrid", "", ""},
    {"ZgridCirRL", "TStringGrid", "", ""},
    {"CusNum", "TMemo", "", ""},
    {"CusDen", "TMemo", "", ""},
    {"CusDef", "TRadioGroup", "", "Proto S|Act S|Act Z"},
    {"CusType", "TRadioGroup", "", "Poly|Biquad|Root"},
    {"MagGrid", "TStringGrid", "", ""},
    {"MagOrder", "TEdit", "Order", ""},
    {"MagZ", "TEdit", "", ""},
    {"MaxQ", "TEdit", "Max Q", ""},
    {"MinQ", "TEdit", "Min Q", ""},
    {"Zeromin", "TEdit", "", ""},
    {"Zeromax", "TEdit", "", ""},
    {"MagTrZ", "TCheckBox", "Transmission Zeros", ""},
    {"Custom", "TRadioGroup", "Custom Type", "S Trans|Mag Freq"},
    {"Zdomain", "TButton", "Synthesize Filter", ""},
    {"TimeZ", "TButton", "Time Response", ""},
    {"FreqZ", "TButton", "Frequency Resp.", ""},
    {"Zplane", "TButton", "Pole Zero Plots", ""},
    {"Sdomain", "TButton", "Transfer Function", ""},
    {"TimeS", "TButton", "Time Response", ""},
    {"FreqS", "TButton", "Frequency Resp.", ""},
    {"ReflS", "TButton", "S Parameters", ""},
    {"Splane", "TButton", "Pole Zero Plots", ""},
    {"Tdomain", "TButton", "Transfer Function", ""},
    {"TimeT", "TButton", "Time Response", ""},
    {"FreqT", "TButton", "Frequency Resp.", ""},
    {"ReflT", "TButton", "S Parameters", ""},
    {"Tplane", "TButton", "Pole Zero Plots", ""},
    {"Adomain", "TButton", "Transfer Function", ""},
    {"TimeA", "TButton", "Time Response", ""},
    {"FreqA", "TButton", "Frequency Resp.", ""},
    {"Aplane", "TButton", "Pole Zero Plots", ""},
    {"SWdomain", "TButton", "Transfer Function", ""},
    {"TimeSW", "TButton", "Time Response", ""},
    {"FreqSW", "TButton", "Frequency Resp.", ""},
    {"SWplane", "TButton", "Pole Zero Plots", ""},
    {"DrawCircuit", "TButton", "Synthesize Filter", ""},
    {"DrawTrans", "TButton", "Synthesize Filter", ""},
    {"DrawActive", "TButton", "Synthesize Filter", ""},
    {"DrawActive2", "TButton", "Synthesize Filter", ""},
    {"DrawSwitch", "TButton", "Synthesize Filter", ""},
    {"DrawSwitch2", "TButton", "Synthesize Filter", ""},
    {"Diel_Height", "TEdit", "", ""},
    {"Diel_Height2", "TEdit", "", ""},
    {"Cover_Height", "TEdit", "", ""},
    {"Suspend_Height", "TEdit", "", ""},
    {"Strip_Thick", "TEdit", "", ""},
    {"Strip_Resis_Select", "TComboBox", "", "Ideal:       0.00|Silver:      0.95|Copper:   1.00|Gold:       1.43|Aluminum:1.67  |Magnes:  2.67|Tungsten:3.23|Zinc:        3.56|Nickel:     4.00|Iron:         5.80|Platinum:  6.34"},
    {"Diel_Loss_Select", "TComboBox", "", "Air:                            0.00|Alumina:                    0.0005|GaAs:                       0.0005|Germanium:               0.0005|Indium Phosphate:    0.0005|Silicon:                      0.001|Quartz:                      0.0001|RT/Duroid 5880:       0.0009|RT/Duroid 5870:       0.0012|RT/Duroid 6006:       0.0019|G-10 Low Resin:       0.008|G-10 Hight Resin:     0.008|Paper/Phonelic:       0.03|Polythylene:              0.0002|Polystyrene:              0.0001|Corning Glass 7059: 0.0036|Berylium Oxide:         0.006"},
    {"Zstubend", "TRadioGroup", "Stub Terminations", "Open|Short"},
    {"ETDistribTop", "TComboBox", "", "Lumped Translation|Inductor Translation|Shunt Stub Resonators|Parallel Edge Coupled|Hairpin|Interdigital|Combline"},
    {"ETSetAlias", "TCheckBox", "Set 1/4 Len Freq", ""},
    {"ETPinned", "TCheckBox", "Pinned", ""},
    {"ETTapped", "TCheckBox", "Tapped", ""},
    {"ETWideBand", "TCheckBox", "Wide Band", ""},
    {"ETViaEnds", "TCheckBox", "Via Ends", ""},
    {"ETStubEqu", "TCheckBox", "Equal Stub Widths", ""},
    {"ETOpenShuntStubs", "TCheckBox", "Open End Half 1/2 Stubs", ""},
    {"ETSetZ", "TCheckBox", "Resonator Zo:", ""},
    {"ETSetHgap", "TCheckBox", "Set Gap Width", ""},
    {"ETSetRHgap", "TCheckBox", "Set Gap Width", ""},
    {"ETGroundSide", "TRadioGroup", "Ground Side", "Left|Right"},
    {"ETZval", "TEdit", "", ""},
    {"ETHWidval", "TEdit", "", ""},
    {"HairExt", "TEdit", "", ""},
    {"ETHgap", "TEdit", "", ""},
    {"HairTune1", "TCheckBox", "Tuning Type 1", ""},
    {"HairTune2", "TCheckBox", "Tuning Type 2", ""},
    {"FastMulti", "TCheckBox", "Fast Simulation", ""},
    {"Type1", "TCheckBox", "Type I", ""},
    {"Type2", "TCheckBox", "Type II", ""},
    {"PsZautofil", "TCheckBox", "Autofil Other Term.", ""},
    {"ZTerm", "TEdit", "", ""},
    {"Zgrid", "TStringGrid", "", ""},
    {"ZTgrid", "TStringGrid", "", ""},
    {"Nele", "TRadioGroup", "Number of Elements", "1|2|3|4+"},
    {"Tele", "TEdit", "", ""},
    {"Xdef", "TRadioGroup", "JX Definition", "Reactance|Inductance|Capacitance"},
    {"Zdef", "TRadioGroup", "Z Definition", "Polar|Cartesian|Parallel"},
    {"Distrib", "TRadioGroup", "Frequencies", "Discrete|Broadband"},
    {"FilImpZ", "TRadioGroup", "Implementation", "Lumped|Distrib"},
    {"LoadPsRgTouchData", "TButton", "Source Touchstone Data", ""},
    {"LoadPsRlTouchData", "TButton", "Load Touchstone Data", ""},
    {"ClearPsZdata", "TButton", "Clear Data", ""},
    {"LoadTxTouchData", "TButton", "Load Touchstone Data", ""},
    {"ClearTxZdata", "TButton", "Clear Data", ""},
    {"AngMax", "TEdit", "Max Angle", ""},
    {"AngMin", "TEdit", "Min Angle", ""},
};

// Builds the form and its controls once per test suite instead of once per test, which matters
// because HintControl runs one test for each table row. The tests of a suite therefore see the
// same controls, and a test that changes one has to put it back before it ends.
class SharedControls : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of each suite, and every instantiation of a
    // derived fixture is a suite of its own. Names/HintControl, OtherNames/HintControl and
    // Defaults/InitialValue thus each start from a freshly built form.
    static void SetUpTestSuite() {
        // The form gets no owner, so the fixture itself has to delete it.
        form_ = new TForm(nullptr);
        set_ = new ControlSet;
        build_control_set(*form_, *set_);
    }
    static void TearDownTestSuite() {
        // The set goes before the form because its pointers lead to controls whose owner is the
        // form. The next suite's set-up replaces both pointers before a test reads them again.
        delete set_;
        delete form_;
    }
    // Static because each test runs on a new fixture object and the suite set-up has no object at
    // all. The derived fixtures share these two pointers with this class rather than having their
    // own.
    static TForm* form_;
    static ControlSet* set_;
};
// A static data member that is not inline needs one definition outside the class; both start as
// null until a suite is set up.
TForm* SharedControls::form_ = nullptr;
ControlSet* SharedControls::set_ = nullptr;

// Adds the parameter through WithParamInterface, since TestWithParam derives from Test itself and
// would give the fixture a second Test base beside the one from SharedControls.
class HintControl : public SharedControls, public ::testing::WithParamInterface<expected_control> {};

}  // namespace

// Looks the control up by its name on the form, as other windows do, and not through the pointers
// of the set. After the existence check the comparisons are EXPECTs, so one run reports a wrong
// kind, caption and item list together.
TEST_P(HintControl, ExistsWithItsKindCaptionAndItems) {
    const expected_control& e = GetParam();
    // Null both when the form has no component of that name and when the component found is not a
    // control.
    const auto* c = dynamic_cast<const TControl*>(form_->FindComponent(e.name));
    // Has to be an ASSERT: the lines after it dereference c.
    ASSERT_NE(c, nullptr) << e.name;
    EXPECT_EQ(kind_of(c), e.kind);
    // Edits and combo boxes show text of their own but no caption, so for them the caption of the
    // row is looked for in a separate label. Other kinds carry the caption themselves.
    const bool labelled = dynamic_cast<const TCustomEdit*>(c) || dynamic_cast<const TComboBox*>(c);
    if (labelled) {
        // May be null, which is accepted only where the row's caption is empty.
        const TLabel* label = set_->caption_label(c);
        // No label and a label with an empty caption both compare equal to "". A row such as SWrin
        // with "R In" fails if its label is missing.
        EXPECT_EQ(label ? label->Caption() : std::string(), e.caption);
        if (label) {
            // Positions count from the parent, so a label on another parent would not stay beside
            // its edit when that parent is moved or hidden.
            EXPECT_EQ(label->Parent(), c->Parent());
            // A hidden edit must not leave its caption standing alone on the page.
            EXPECT_EQ(label->Visible(), c->Visible());
        }
    } else {
        // The match is exact, down to repeated spaces as in "Pass Band  Def", so a change to a
        // caption has to be made in the table as well.
        EXPECT_EQ(c->Caption(), e.caption);
    }
    // Order counts here, because other code and the default values refer to items by index: for
    // Interp, "Cubic|Linear" makes index 1 mean Linear.
    EXPECT_EQ(items_of(c), e.items);
}

// Makes one test per table row and copies the rows into the parameters. The last argument replaces
// the default numeric suffix, so a failure is listed under the control's name.
INSTANTIATE_TEST_SUITE_P(Names, HintControl, ::testing::ValuesIn(hint_controls),
                         [](const ::testing::TestParamInfo<expected_control>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // stops the program on a repeated name. Control names are
                             // identifiers, so they fit, as ER_Loss does, but two rows for one
                             // control within an instantiation would not.
                             return std::string(info.param.name);
                         });

// Checks the table against the real hint list. Of the 267 names of the dialog 2 are its own, which
// leaves 265 shared; the main window adds 299 - 265 = 34 of its own, and 265 + 34 + 2 = 301.
// Adding or removing a row means changing that total.
TEST_F(SharedControls, HintListsNameDistinctControls) {
    std::set<std::string> names;
    // The second member of the result is false when the name was already in the set, so a repeated
    // row is reported by name and not just as a wrong total.
    for (const auto& e : hint_controls) EXPECT_TRUE(names.insert(e.name).second) << e.name;
    // The main window's list (299) and the settings dialog's (267) share all but 34 + 2 names.
    EXPECT_EQ(names.size(), 301u);
    // A set counts a name as 0 or 1, so this fails for a name in the main window's list that has
    // no row above. A control that gets a hint there therefore needs a row too.
    for (const char* name : main_hint_controls()) EXPECT_EQ(names.count(name), 1u) << name;
}

// Compares the finished form with the specification rows it was built from, in their order. That
// order is part of the contract: a row can only name a parent that an earlier row has created.
TEST_F(SharedControls, EveryRowIsANamedControlOfItsKindUnderItsParent) {
    // The keys are the names of the rows walked so far, which serves both the check for repeated
    // names and the check that parents come first.
    std::map<std::string, std::string> seen;
    for (const auto& spec : control_specs()) {
        const auto* c = dynamic_cast<const TControl*>(form_->FindComponent(spec.name));
        // Ends the whole test at the first missing control, so the rows after it are not looked at
        // in that run.
        ASSERT_NE(c, nullptr) << spec.name;
        EXPECT_EQ(kind_of(c), spec.kind) << spec.name;
        // The insertion fails when the name is already there, which catches two rows with one
        // name; a lookup by name could reach only one of the two controls.
        EXPECT_TRUE(seen.emplace(spec.name, spec.parent).second) << "twice: " << spec.name;
        // An empty parent text stands for the form itself. The text is dereferenced, so a row must
        // give "" and not a null pointer.
        if (*spec.parent == '\0') {
            EXPECT_EQ(c->Parent(), form_) << spec.name;
        } else {
            // The parent is a row above this one.
            ASSERT_TRUE(seen.count(spec.parent)) << spec.name << " before its parent " << spec.parent;
            // The next check reads the parent's name, so a control without a parent has to stop
            // the test here.
            ASSERT_NE(c->Parent(), nullptr);
            EXPECT_EQ(c->Parent()->Name(), spec.parent) << spec.name;
        }
        // The owner is the form however deeply a control is nested. Parent decides where a control
        // is shown, while Owner decides where FindComponent finds it, so a control owned by its
        // box would be missing from the form's lookup.
        EXPECT_EQ(c->Owner(), form_) << spec.name;
        // Each control is judged by its own option, whatever the state of its parent: a child of a
        // hidden box still counts as visible unless its own row says "hidden". This also relies on
        // the other tests of the suite restoring any visibility they change.
        EXPECT_EQ(c->Visible(), !calvera::ui::spec_has_option(spec, "hidden")) << spec.name;
    }
}

// Samples the members of the set against the lookup by name. Two nulls would compare equal, so the
// existence of these names rests on HintControl, which has a row for each of them.
TEST_F(SharedControls, PointersReachTheNamedControls) {
    EXPECT_EQ(set_->Ripple, form_->FindComponent("Ripple"));
    EXPECT_EQ(set_->FilType, form_->FindComponent("FilType"));
    EXPECT_EQ(set_->ZigZag, form_->FindComponent("ZigZag"));
    EXPECT_EQ(set_->PasteNum, form_->FindComponent("PasteNum"));
    EXPECT_EQ(set_->ClearNum, form_->FindComponent("ClearNum"));
    EXPECT_EQ(set_->ErrorMemo, form_->FindComponent("ErrorMemo"));
    // The buttons of the numerator and denominator memos carry equal captions, so only the name or
    // the pointer tells them apart.
    EXPECT_EQ(set_->PasteNum->Caption(), set_->PasteDen->Caption());
    EXPECT_EQ(set_->ClearNum->Caption(), set_->ClearDen->Caption());
    // The button has to sit on the same parent as the memo it belongs to, so that both appear and
    // disappear together.
    EXPECT_EQ(set_->PasteNum->Parent(), set_->CusNum->Parent());
}

// Initial values: the built-in defaults of the settings.
struct expected_value {
    const char* name;
    const char* value;  // text, "1"/"0" for check boxes, the item index for radio groups and combo boxes
};

// Prints a failing row as, for example, "FilType = 2".
void PrintTo(const expected_value& e, std::ostream* os) { *os << e.name << " = " << e.value; }

// A suite of its own, so its form is newly built and holds the initial values even if tests of
// SharedControls have changed controls on theirs.
class InitialValue : public SharedControls, public ::testing::WithParamInterface<expected_value> {};

// Turns the state of the control into text according to its kind and compares that with the row.
TEST_P(InitialValue, IsTheBuiltInDefault) {
    const auto* c = form_->FindComponent(GetParam().name);
    ASSERT_NE(c, nullptr);
    // Stays empty for a kind that none of the branches below handles, so a row for such a control
    // fails instead of passing unnoticed.
    std::string value;
    // A combo box gives its index and its text joined by a colon, such as "0:Lumped Translation",
    // so a right index over changed items fails as well. A radio group gives the index alone.
    if (auto* e = dynamic_cast<const TCustomEdit*>(c)) value = e->Text();
    else if (auto* b = dynamic_cast<const TCheckBox*>(c)) value = b->Checked() ? "1" : "0";
    else if (auto* g = dynamic_cast<const TRadioGroup*>(c)) value = std::to_string(g->ItemIndex());
    else if (auto* x = dynamic_cast<const TComboBox*>(c)) value = std::to_string(x->ItemIndex()) + ":" + x->Text();
    // Compared as text and not as a number: "3.01" would not match "3.010", nor "0.05" the
    // expected ".05".
    EXPECT_EQ(value, GetParam().value);
}

// The indexes count from 0 in the item order of the table above: FilType 2 is Butterworth, and
// CosAlpha 1 is "40" because that list is not sorted by value. Inserting an item before a default
// one shifts the index expected here.
INSTANTIATE_TEST_SUITE_P(
    Defaults, InitialValue,
    ::testing::Values(expected_value{"FilType", "2"}, expected_value{"HiLoPass", "0"}, expected_value{"RadHz", "1"},
                      expected_value{"Logdef", "1"}, expected_value{"Order", "5"}, expected_value{"F1", "1G"},
                      expected_value{"F2", "200M"}, expected_value{"FCon", "50%"}, expected_value{"Ripple", ".05"},
                      expected_value{"CutOffAtten", "3.010"}, expected_value{"StandardCut", "1"},
                      expected_value{"Minf", "200 MHz"}, expected_value{"Maxf", "5 GHz"}, expected_value{"Maxt", "10 nS"},
                      expected_value{"FilImp", "0"}, expected_value{"GenResistor", "50"}, expected_value{"Fshunt", "1"},
                      expected_value{"ZigZag", "0"}, expected_value{"CosAlpha", "1"}, expected_value{"Interp", "1"},
                      expected_value{"Strip_Resis_Select", "3:Gold:       1.43"},
                      expected_value{"Diel_Loss_Select", "1:Alumina:                    0.0005"},
                      expected_value{"ETVo_Select", "1:Alumina:                    9.8"}, expected_value{"ETVo", "9.8"},
                      expected_value{"ETDistribTop", "0:Lumped Translation"}, expected_value{"Strip_Thick", "2.54 um"},
                      expected_value{"ZdefCirRS", "1"}, expected_value{"Nele", "1"}, expected_value{"Tele", "4"},
                      expected_value{"CusDef", "0"}, expected_value{"Arcon", "10K"}, expected_value{"Sccon", "1 pF"}),
    [](const ::testing::TestParamInfo<expected_value>& info) { return std::string(info.param.name); });

// Uses a form of its own, so it is a plain TEST. GoogleTest requires all tests of a suite to use
// the same fixture class, hence a suite name different from SharedControls.
TEST(SharedControlsBuild, RunsNoHandler) {
    // A form whose handlers would count: none is bound while building, so building a second
    // set on a fresh form sets every value silently and leaves every handler empty.
    TForm form(nullptr);
    // Declared after the form, so it is destroyed before it, the same order as in the fixture's
    // teardown.
    ControlSet set;
    build_control_set(form, set);
    for (const auto& spec : control_specs()) {
        const auto* c = dynamic_cast<const TControl*>(form.FindComponent(spec.name));
        ASSERT_NE(c, nullptr);
        // OnClick is a member of TControl, so it can be read for every row whatever its kind. The
        // cast asks whether a handler is bound, without calling it.
        EXPECT_FALSE(static_cast<bool>(c->OnClick)) << spec.name;
    }
}

// Controls that other windows read by name and that no hint switch names.
INSTANTIATE_TEST_SUITE_P(
    OtherNames, HintControl,
    ::testing::Values(expected_control{"FreqControlBaseWid", "TButton", "B. Wid", ""},
                      expected_control{"SchButWid", "TButton", "S. Wid", ""},
                      expected_control{"FileList", "TListBox", "", ""},
                      expected_control{"PanelMask", "TPanel", "", ""},
                      expected_control{"PasteNum", "TButton", "Paste", ""},
                      expected_control{"ClearNum", "TButton", "Clear", ""},
                      expected_control{"ClearError", "TButton", "X", ""},
                      expected_control{"ErrorMemo", "TMemo", "", ""},
                      expected_control{"Passive_Tabs", "TTabControl", "", "Topology|Parasitics"},
                      expected_control{"Trans_Tabs", "TTabControl", "", "Topology|Substrate|Geometry|Radial|Parasitics"},
                      expected_control{"Zbox", "TGroupBox", "Circut Load Impedance", ""},
                      expected_control{"Tessaly", "TGroupBox", "Tessaly Selection", ""},
                      expected_control{"DataBox", "TGroupBox", "User Time Analysis Data", ""},
                      expected_control{"ActType", "TRadioGroup", "Active Implementation",
                                       "Thomas 1|Thomas 2|Akerberg|Sallen && Key|MFB|Leap Frog|Parallel|GIC Biquad|GIC Ladder"},
                      expected_control{"Ordertxt", "TLabel", "Order", ""},
                      expected_control{"DrawTrans_5", "TButton", "Synthesize Filter", ""}),
    [](const ::testing::TestParamInfo<expected_control>& info) { return std::string(info.param.name); });

// Pins down which controls start hidden by name, whereas the check over all rows only compares
// each control with its own specification and would follow a changed row.
TEST_F(SharedControls, FormDefinitionHidesTheBoxesThatOtherBoxesGiveWayTo) {
    // The element type is spelled out because the members are pointers to different classes, from
    // which a plain braced list could not deduce one type.
    for (const TControl* c : std::initializer_list<const TControl*>{
             set_->Zbox, set_->Tessaly, set_->DataBox, set_->MultiBox, set_->ErrorMemo, set_->ClearError,
             set_->MainBasic, set_->print, set_->FreqControlBaseWid, set_->SchButWid, set_->FileList})
        EXPECT_FALSE(c->Visible()) << c->Name();
    // The strip only shows messages, so the user must not be able to type into it.
    EXPECT_TRUE(set_->ErrorMemo->ReadOnly());
    // The numbers are left, top, right and bottom, which makes the strip 768 wide and 297 - 261 =
    // 36 high. The parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(set_->ErrorMemo->BoundsRect(), (TRect{0, 261, 768, 297}));
}

// An edit placed by position has its caption on its line, ending just before the edit, and the
// caption shows and hides with it when the controls are laid out again.
TEST_F(SharedControls, AnEditPlacedByPositionHasItsCaptionBesideIt) {
    // Srate serves as the example of such an edit; its caption is a separate label that the set
    // finds from the edit.
    const TLabel* label = set_->caption_label(set_->Srate);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Switch Rate (Hz)");
    // Together with the next check this puts the caption's right edge 1 to 4 pixels before the
    // edit: for an edit at 100 it has to end between 96 and 99.
    EXPECT_LT(label->Left() + label->Width(), set_->Srate->Left());
    EXPECT_GE(label->Left() + label->Width(), set_->Srate->Left() - 4);
    // A caption too long for the room before its edit would start left of the parent's edge and be
    // cut off.
    EXPECT_GE(label->Left(), 0);
    // Twice the top plus the height is twice the vertical centre, which avoids halving odd
    // numbers. A caption at 10 of height 13 gives 33 and an edit at 6 of height 22 gives 34; the
    // difference of 1, half a pixel, is still allowed.
    EXPECT_LE(std::abs(label->Top() * 2 + label->Height() - (set_->Srate->Top() * 2 + set_->Srate->Height())), 1);
    set_->Srate->SetVisible(false);
    set_->reflow();
    // An EXPECT and not an ASSERT, so the lines that show the edit again run even when this fails.
    EXPECT_FALSE(label->Visible());
    // Besides testing the way back, this restores the shared form. A hidden Srate would make the
    // visibility check over all rows fail if that test ran later in the same suite, as it can when
    // tests are shuffled.
    set_->Srate->SetVisible(true);
    set_->reflow();
    EXPECT_TRUE(label->Visible());
}
