/*
 * Builds the filter panel's controls from tables, lays them out and turns button presses and edits
 * into choices in the owning window. An implementation or band button writes its choice to that
 * window and goes through ReapplyShape, which presses the button of the current filter type; that
 * press hands the order over and starts the update. The hidden RequireSav editor keeps the
 * implementation-specific requirement values while the visible editor shows one implementation's
 * rows. Topology lists are rebuilt from the present choice and a snapshot of an earlier one, so
 * the snapshot has to be recorded separately from the filling. The same panel also serves a
 * settings dialog, where InSettingsDialog keeps it from starting designs and from filling lists.
 */
#include "ui/vanter/vanter_panel.h"

#include <array>
#include <map>
#include <string_view>
#include <utility>

#include "approx/zero_table.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "platform/controls_reading.h"
#include "ui/control_helpers.h"
#include "ui/main_window/control_set.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/refresh_state.h"
#include "ui/vanter/active_view.h"
#include "ui/vanter/distributed_view.h"
#include "ui/vanter/digital_view.h"
#include "ui/vanter/frequency_pane.h"
#include "ui/vanter/lumped_view.h"
#include "ui/vanter/panel_rules.h"
#include "ui/vanter/panel_views.h"
#include "vanter/panel_layout.h"
#include "vanter/panel_update.h"

namespace {

namespace v = calvera::vanter;
using calvera::ui::current_implementation;

// ---- the control table ---------------------------------------------------------------------

enum class kind { panel, speed, button, label, check, edit, scroll, memo, editor, list, frame, image };

// One control of the panel: kind, name, parent ("" the panel), caption, hint, design place and
// size at 96 dpi (labels size themselves to their caption), hidden at creation.
struct control_row {
    // Selects the class that build_controls creates for this row.
    kind k;
    const char* name;
    // A parent must stand in an earlier row than its children, because build_controls enters it in
    // its lookup map as it creates it and looks parents up with at(), which throws on an unknown
    // name.
    const char* parent;
    const char* caption;
    const char* hint;
    // Left, top, width and height, relative to the parent. A row such as {35, 0, 35, 28} in
    // Shape_Panel therefore starts where the button before it, at 0 with width 35, ends.
    v::box design;
    bool hidden = false;
};

// The captions of the sixteen picture buttons stand in where no glyph can be drawn (DrawArtwork
// replaces them with the buttons' pictures).
const control_row control_rows[] = {
    {kind::panel, "ToolsBasic", "", "", "", {0, 0, 423, 30}},
    {kind::panel, "Shape_Panel", "ToolsBasic", "", "", {0, 0, 175, 28}},
    {kind::speed, "Butter_Basic", "Shape_Panel", "Butter", "Butterworth", {0, 0, 35, 28}},
    {kind::speed, "Cheb1_Basic", "Shape_Panel", "Cheb I", "Chebyshev I", {35, 0, 35, 28}},
    {kind::speed, "Cheb2_Basic", "Shape_Panel", "Cheb II", "Chebyshev II", {70, 0, 35, 28}},
    {kind::speed, "Elliptic_Basic", "Shape_Panel", "Ellip", "Elliptic", {105, 0, 35, 28}},
    {kind::speed, "Bessel_Basic", "Shape_Panel", "Bessel", "Bessel", {140, 0, 35, 28}},
    {kind::panel, "HiLoPassPanel", "ToolsBasic", "", "", {190, 0, 176, 28}},
    {kind::speed, "LoPas_But", "HiLoPassPanel", "LP", "Low Pass", {0, 0, 44, 28}},
    {kind::speed, "HiPas_But", "HiLoPassPanel", "HP", "High Pass", {44, 0, 44, 28}},
    {kind::speed, "BPass_But", "HiLoPassPanel", "BP", "Band Pass", {88, 0, 44, 28}},
    {kind::speed, "BStop_But", "HiLoPassPanel", "BS", "Band Stop", {132, 0, 44, 28}},
    {kind::speed, "Update", "ToolsBasic", "Upd", "Update", {385, 0, 28, 28}},
    {kind::label, "Label1", "", "Shape Types", "", {52, 30, 0, 13}},
    {kind::label, "Label2", "", "Band Classes", "", {245, 30, 0, 13}},
    {kind::label, "Label3", "", "Update", "", {382, 30, 0, 13}},
    {kind::panel, "ImpPanel", "", "", "", {0, -1, 332, 48}},
    {kind::speed, "BaseLumped", "ImpPanel", "Lumped", "Lumped  Synthesis", {0, 0, 64, 48}},
    {kind::speed, "BaseDistrib", "ImpPanel", "Distributed", "Distributed Synthesis", {0, 0, 64, 48}},
    {kind::speed, "BaseActive", "ImpPanel", "Active", "Active  Synthesis", {0, 0, 64, 48}},
    {kind::speed, "BaseSwCap", "ImpPanel", "Sw Cap", "Switched Capacitor Synthesis", {0, 0, 64, 48}},
    {kind::speed, "BaseDigital", "ImpPanel", "Digital", "Digital Synthesis", {0, 0, 64, 48}},
    {kind::label, "ImpPaneltxt", "", "Implimentations", "", {0, 0, 0, 16}},
    {kind::speed, "SetSub", "", "Substrate", "Substrate Setup", {0, -1, 64, 48}, true},
    {kind::label, "SetSubtxt", "", "Define", "", {0, 0, 0, 16}, true},
    {kind::label, "SetSubtxt2", "", "Substrate", "", {0, 0, 0, 16}, true},
    {kind::label, "VanterLabel", "", "Vanter  ", "", {0, 0, 0, 33}},
    {kind::label, "TM", "", "TM", "", {0, 0, 18, 16}},
    {kind::label, "AdvLabel", "", "Use Advanced Panel for Full Functionality", "", {0, 38, 0, 13}, true},
    {kind::editor, "Requirements", "", "", "", {18, 90, 236, 118}},
    {kind::editor, "RequireSav", "", "", "", {18, 90, 236, 80}, true},
    {kind::editor, "LowPassRequire", "", "", "", {0, 0, 236, 61}},
    {kind::editor, "HighPassRequire", "", "", "", {0, 0, 236, 61}, true},
    {kind::editor, "BandPassRequire", "", "", "", {0, 0, 236, 80}, true},
    {kind::editor, "BandStopRequire", "", "", "", {0, 0, 236, 80}, true},
    {kind::check, "ForceOrder", "", "Force Order",
     "Force the Order Setting and Ignore Stop Band Frequency Requirements", {0, 0, 88, 17}},
    {kind::label, "BasOrdtxt", "", "Enter Desired Order:", "", {0, 0, 0, 13}, true},
    {kind::edit, "BasOrd", "", "3", "Forced Order Value for Synthesized FIlters", {0, 0, 29, 17}, true},
    {kind::scroll, "BasOrdTab", "", "", "", {0, 0, 8, 17}, true},
    {kind::button, "Zeros", "", "Add Stop Band Zeros", "", {0, 0, 120, 21}, true},
    {kind::label, "TopoSelecttxt", "", "Topologies:", "", {0, 0, 0, 16}},
    {kind::list, "TopoCirSelect", "", "", "Select Desired Topology", {0, 0, 180, 136}},
    {kind::list, "TopoTrnSelect", "", "", "Select Desired Topology", {0, 0, 180, 136}, true},
    {kind::list, "TopoActSelect", "", "", "Select Desired Topology", {0, 0, 180, 136}, true},
    {kind::list, "TopoSwtSelect", "", "", "Select Desired Topology", {0, 0, 180, 136}, true},
    {kind::list, "TopoDigSelect", "", "", "Select Desired Topology", {0, 0, 180, 136}, true},
    {kind::label, "FilTopo", "", "FilTopo", "", {0, 0, 0, 19}, true},
    {kind::panel, "CirDisplays", "", "", "", {0, 0, 191, 107}, true},
    {kind::panel, "TrnDisplays", "", "", "", {0, 0, 191, 107}, true},
    {kind::panel, "ActDisplays", "", "", "", {0, 0, 191, 107}, true},
    {kind::panel, "DigDisplays", "", "", "", {0, 0, 191, 107}, true},
    {kind::panel, "MemoCirPanel", "", "", "", {0, 0, 265, 148}, true},
    {kind::panel, "MemoTrnPanel", "", "", "", {0, 0, 265, 148}, true},
    {kind::panel, "MemoActPanel", "", "", "", {0, 0, 265, 148}, true},
    {kind::panel, "MemoSwtPanel", "", "", "", {0, 0, 265, 148}, true},
    {kind::panel, "MemoDigPanel", "", "", "", {0, 0, 265, 148}, true},
    {kind::check, "Anofirst", "", "Absorb 1st Order Stages", "", {0, 0, 150, 17}, true},
    {kind::check, "SwParallel", "", "Parallel Topology", "", {0, 0, 120, 17}, true},
    {kind::edit, "FIRtaps", "", "300", "Number of Taps for FIR Approximation", {0, 0, 41, 17}, true},
    {kind::scroll, "FIRtapsTab", "", "", "", {0, 0, 8, 17}, true},
    {kind::label, "FIRtapstxt", "", "FIR Taps", "", {0, 0, 0, 13}, true},
    {kind::check, "ETOptimize", "", "Optimize", "", {0, 0, 70, 17}, true},
    {kind::check, "ViewGroup", "", "View Group Delay", "", {0, 0, 121, 17}, true},
    {kind::check, "LinFreq", "", "Linear Frequency", "", {0, 0, 117, 17}},
    {kind::check, "AutoFreq", "", "Automate Min/Max", "", {0, 0, 130, 17}},
    {kind::memo, "OptionsFreq", "", "Options Panel\nFrequency Range", "", {0, 0, 102, 27}, true},
    {kind::edit, "Minf", "", ".1", "", {0, 0, 50, 17}},
    {kind::edit, "Maxf", "", "10", "", {0, 0, 50, 17}},
    {kind::label, "Minftxt", "", "Min Freq", "", {0, 0, 0, 13}},
    {kind::label, "Maxftxt", "", "Max Freq", "", {0, 0, 0, 13}},
    {kind::button, "ApplyFreq", "", "Apply", "", {0, 0, 64, 17}},
    {kind::frame, "CirFrame", "", "", "", {0, 0, 0, 0}},
    {kind::frame, "TrnFrame", "", "", "", {0, 0, 0, 0}, true},
    {kind::frame, "ActFrame", "", "", "", {0, 0, 0, 0}, true},
    {kind::frame, "DigFrame", "", "", "", {0, 0, 0, 0}, true},
    {kind::frame, "FreqFrame", "", "", "", {0, 0, 0, 0}, true},
    {kind::image, "CirPaint", "CirFrame", "", "", {0, 0, 0, 0}},
    {kind::image, "TrnPaint", "TrnFrame", "", "", {0, 0, 0, 0}},
    {kind::image, "ActPaint", "ActFrame", "", "", {0, 0, 0, 0}},
    {kind::image, "DigPaint", "DigFrame", "", "", {0, 0, 0, 0}},
    {kind::image, "GrafPaint", "FreqFrame", "", "", {0, 0, 0, 0}},
    {kind::image, "PellarinLogo", "", "", "", {0, 0, 249, 33}},
    {kind::image, "VideoImage", "", "", "", {0, 0, 143, 106}},
    {kind::image, "VideoPlint", "", "", "", {0, 0, 143, 106}},
    {kind::image, "HairSon", "", "", "", {0, 0, 143, 106}},
    {kind::label, "Tutorial", "", "", "", {0, 0, 0, 19}},
    {kind::memo, "Video", "", "", "", {0, 0, 230, 34}},
    {kind::memo, "VideoPlintLink", "", "", "", {0, 0, 230, 34}},
    {kind::memo, "HairSonLink", "", "", "", {0, 0, 230, 40}},
    {kind::label, "PellarinLink", "", "", "", {0, 0, 0, 24}},
    {kind::label, "SonnetLink", "", "", "", {0, 0, 0, 24}},
    {kind::label, "SonnetLink2", "", "", "", {0, 0, 0, 24}},
    {kind::label, "TavikLink", "", "", "", {0, 0, 0, 24}},
    {kind::label, "TavikLink2", "", "", "", {0, 0, 0, 24}},
};

// The picture panels of each topology picture host (one 191 × 107 panel each, holding an image
// of the same size named after it with "_Pan"), and the description memos of each memo host.
// The pictures are drawn and the memos filled with the topology previews.
const char* const lumped_pictures[] = {
    "LowButMinInd", "LowEllipMinInd", "HighButMinInd", "HighEllipMinInd", "LowButMinCap", "LowEllipMinCap",
    "HighButMinCap", "HighEllipMinCap", "LowTrap", "HighTrap", "PassButClass", "PassEllipClass",
    "PassEllipClass2", "StopButClass", "StopEllipClass", "StopEllipClass2", "PassHiLo", "PassHiLo1",
    "PassHiLo2", "PassPara", "PassResoTopC", "PassResoVertC", "PassTubular", "PassZigZag", "PassCross",
    "PassNodeCap", "PassEquInd", "PassEllipEquInd", "SingleLoad", "SingleSource",
};
const char* const distributed_pictures[] = {
    "LowButMinSeg", "HighButMinSeg", "HighButMinStub", "LowButMinStub", "LowButRadial", "LowEllipRad",
    "HighEllipRad", "LowEllipRadSplit", "HighEllipRadSplit", "LowButButterfly", "LowButSplit",
    "LowEllipSpaced", "LowButSpaced", "HighEllipSpaced", "HighButSpaced", "BstopEllipSpaced",
    "BstopButSpaced", "LowButStepped", "HairpinOpen", "MiniPinEllip", "MiniPin", "RingResEllip", "RingRes",
    "ParaEdgeTap", "ParaEdgeNotap", "InterdigitalTap", "ComblineTap", "InterdigitalWide", "ShuntStub",
    "ShuntStubEqu", "StopNotchOpen", "StopNotchVia", "StopEllipStubs", "StopStubs", "HighEllipSingle",
    "BpassEllipSingle", "LowEllipSingle", "StopEllipStepped", "StopStepped", "LowEllipStepped",
    "HighEllipStepped", "BpassEllipStepped", "LowEllipSteppedSplit", "HighEllipSteppedSplit",
};
const char* const active_pictures[] = {
    "Thomas1", "Thomas2", "Ackerberg", "Sallen", "Sallen_Ellip", "MFB", "MFB_Ellip", "LeapFrog",
    "LeapFrog_Ellip", "Parallel", "GICBiq", "GICLad", "ActBlank",
};
const char* const digital_pictures[] = {
    "Bilinear", "MatchZ", "ImpInVar", "StepInVar", "ImpInVar_Mod", "StepInVar_Mod", "FIRapprox",
};

// Each memo name does double duty: it becomes the component name, and it is the key under which
// v::memo_lines supplies the text. Renaming one here without the other end changes what the memo
// is filled with.
const char* const lumped_memos[] = {
    "LowButMinInd_Mem", "LowButMinCap_Mem", "TrapMemo", "ParaMemo", "ZigZagMemo", "ClassMemo",
    "ClassEllipMemo", "ClassEllip2Memo", "EquIndMemo", "EllipEquIndMemo", "CrossMemo", "NodeCapMemo",
    "TubularMemo", "CopledMemo", "HiLoMemo", "HiLo1Memo", "HiLo2Memo", "SingleLoadMemo", "SingleSourceMemo",
};
const char* const distributed_memos[] = {
    "LowPassMinSeg_Mem", "LowPassMinStub_Mem", "InterdigitalTap_Mem", "LowButMinStub_Mem", "LowButRadial_Mem",
    "LowButMinSeg_Mem", "HighButSpaced_Mem", "HairpinOpen_Mem", "InterdigitalWide_Mem", "LowButButterfly_Mem",
    "LowButSpaced_Mem", "LowButSplit_Mem", "LowButStepped_Mem", "LowEllipSingle_Mem", "ShuntStub_Mem",
    "ShuntStubEqu_Mem", "ComblineTap_Mem", "ParaEdgeNotap_Mem", "ParaEdgeTap_Mem", "StopNotchVia_Mem",
    "StopNotchOpen_Mem", "StopStepped_Mem", "StopStubs_Mem", "LowEllipStepped_Mem",
    "LowEllipSteppedSplit_Mem", "LowEllipRad_Mem", "LowEllipRadSplit_Mem", "LowEllipSpaced_Mem",
    "BpassEllipStepped_Mem", "BpassEllipSingle_Mem", "StopEllipStepped_Mem", "StopEllipStubs_Mem",
    "HighButMinStub_Mem", "HighButMinSeg_Mem", "BstopButSpaced_Mem", "BstopEllipSpaced_Mem", "MiniPin_Mem",
    "RingRes_Mem", "MiniPinEllip_Mem", "RingResEllip_Mem",
};
const char* const active_memos[] = {
    "Thomas1_Mem", "Thomas2_Mem", "Ackerberg_Mem", "Sallen_Mem", "MFB_Mem", "LeapFrog_Mem", "Parallel_Mem",
    "GICBiq_Mem", "GICLad_Mem", "ActBlank_Mem",
};
const char* const digital_memos[] = {
    "Bilinear_Mem", "MatchZ_Mem", "ImpInVar_Mem", "StepInVar_Mem", "ImpInVar_Mod_Mem", "StepInVar_Mod_Mem",
    "FIRapprox_Mem",
};
// Switched capacitor has memos of its own but no picture list: there are five memo hosts against
// four picture hosts.
const char* const switched_cap_memos[] = {
    "BilinearS_Mem", "MatchZS_Mem", "ImpInVarS_Mem", "StepInVarS_Mem", "ImpInVarS_Mod_Mem",
    "StepInVarS_Mod_Mem", "FIRapproxS_Mem",
};

// The requirement editors as the form creates them: column titles and key=value rows.
struct editor_rows {
    // Must match a control of kind editor in control_rows, since build_controls finds the editor
    // by this name and uses it without a null test.
    const char* name;
    // Goes into the title row, grid row 0, over the key column; the value column is headed "Value"
    // for each editor.
    const char* title;
    // The order is the order in the grid, because the rows are appended one after another. Other
    // code addresses cells by row number, so moving a pair changes what that code reads.
    std::vector<std::pair<const char*, const char*>> rows;
};
// RequireSav is a store addressed by row number, not by key: "Capacitor Q" and "Filter Gain" occur
// in it more than once with separate values. The "." rows hold positions, so dropping one would
// shift the rows after it away from the stored numbers. With the title in row 0, the first
// "Inductor Q" is row 1 and the first "Impedance" is row 7.
const editor_rows editor_table[] = {
    {"Requirements",
     "General Requirements",
     {{"Pass Band Attenuation", "3.01 dB"},
      {"Stop Band Attenuation", "40 dB"},
      {"Impedance", "50 Ohms"},
      {"Inductor Q", "Inf"},
      {"Capacitor Q", "Inf"}}},
    {"LowPassRequire", "Low Pass Requirements", {{"Pass Band Frequnecy", "1 GHz"}, {"Stop Band Frequency", "2 GHz"}}},
    {"HighPassRequire", "High Pass Requirements", {{"Pass Band Frequnecy", "1 GHz"}, {"Stop Band Frequency", "0.5 GHz"}}},
    {"BandPassRequire",
     "Band Pass Requirements",
     {{"Pass Band Frequnecy", "1 GHz"}, {"Pass Band Width", "200 MHz"}, {"Stop Band Width", "400 MHz"}}},
    {"BandStopRequire",
     "Band Stop Requirements",
     {{"Pass Band Frequnecy", "1 GHz"}, {"Pass Band Width", "200 MHz"}, {"Stop Band Width", "100 MHz"}}},
    {"RequireSav",
     "General Requirements",
     {{"Inductor Q", "Inf"},
      {"Capacitor Q", "Inf"},
      {"Minimum Width", "50 um"},
      {"Maximum Width", "6.35 mm"},
      {"Minimum Gap", "50 um"},
      {"Maximum Gap", "6.35 mm"},
      {"Impedance", "50 Ohms"},
      {".", "."},
      {".", "."},
      {"Filter Gain", "1"},
      {"Resistance", "10K Ohms"},
      {"Op Amp Gain", "Inf"},
      {"Op Amp BW", "Inf"},
      {"Resistor Shunt Capacitance", "0 pF"},
      {"Capacitor Q", "Inf"},
      {".", ""},
      {".", ""},
      {".", ""},
      {".", ""},
      {"Filter Gain", "1"},
      {"Minimum Capacitor Spread", "1 pF"},
      {"Switch Rate", "10 GHz"},
      {".", ""},
      {".", ""},
      {"Sample Rate", "10 GHz"}}},
};

// Every topology list holds these until its first build.
const std::vector<std::string> design_time_items = {"Minimum Inductors", "Minimum Capacitors",
                                                    "Singly Terminated at Load", "Singly Terminated at Source"};

// A value-list editor is as high as its rows (with the title row) and its frame.
constexpr int editor_row_height = 18;
// A RowCount of 6 gives 6 * 18 + 14 = 122 pixels. This one-argument helper serves the first build;
// after a change of rows choose_implementation uses v::editor_height with the grid's own row
// height and line width.
int editor_height(const TValueListEditor* e) { return e->RowCount() * editor_row_height + 14; }

// True while either counter is nonzero. ReapplyShape tests it so that control changes made by the
// program itself don't start another design.
bool updating() { return controls_updating != 0 || layout_updating != 0; }

// Maps the button index, 0 lumped to 4 digital, to the enumeration. The index isn't checked, so a
// caller holding the negative "none" of current_implementation must test it first.
v::implementation implementation_of(int index) {
    const v::implementation impls[] = {v::implementation::lumped, v::implementation::distributed,
                                       v::implementation::active, v::implementation::switched_cap,
                                       v::implementation::digital};
    return impls[index];
}

// Copies the items and the selection into a plain value, which the list builders take as input and
// apply_list compares against. With nothing selected, ItemIndex is -1 and is carried along as
// such.
v::topology_list list_content(const TListBox* list) {
    v::topology_list content;
    for (int i = 0; i < list->Items()->Count(); ++i) content.items.push_back(list->Items()->Strings(i));
    content.selected = list->ItemIndex();
    return content;
}

}  // namespace

TVanterBasic::TVanterBasic(TComponent* owner) : TFrame(owner) { build_controls(); }

// The order of the stages matters: controls come first, then the members are bound to them by
// name, then the views get their pictures and bars, then editors and lists are filled and first
// states set, and the resize handler is bound near the end. Code moved above the binding block has
// to find controls by name.
void TVanterBasic::build_controls() {
    // The empty name stands for the panel itself, which is why top-level rows leave their parent
    // blank.
    std::map<std::string, TWinControl*> parents{{"", this}};
    for (const control_row& r : control_rows) {
        TControl* c = nullptr;
        // Every control is created with the panel as owner, whatever its parent will be. That is
        // what lets FindComponent on the panel find nested controls too.
        switch (r.k) {
            case kind::panel: c = new TPanel(this); break;
            case kind::speed: c = new TSpeedButton(this); break;
            case kind::button: c = new TButton(this); break;
            case kind::label: c = new TLabel(this); break;
            case kind::check: c = new TCheckBox(this); break;
            case kind::edit: c = new TEdit(this); break;
            case kind::scroll: c = new TScrollBar(this); break;
            case kind::memo: c = new TMemo(this); break;
            case kind::editor: c = new TValueListEditor(this); break;
            case kind::list: c = new TListBox(this); break;
            case kind::frame:
                // The row name decides which view class is built. Renaming one of these five rows
                // would give a plain TFrame, and the casts to the view classes further down would
                // then yield null and skip the view's setup.
                if (std::string_view(r.name) == "FreqFrame")
                    c = new TVanterFreq(this);
                else if (std::string_view(r.name) == "CirFrame")
                    c = new TVanterCir(this);
                else if (std::string_view(r.name) == "TrnFrame")
                    c = new TVanterTrn(this);
                else if (std::string_view(r.name) == "ActFrame")
                    c = new TVanterAct(this);
                else if (std::string_view(r.name) == "DigFrame")
                    c = new TVanterDig(this);
                else
                    c = new TFrame(this);
                break;
            case kind::image: c = new TImage(this); break;
        }
        c->SetName(r.name);
        c->SetParent(parents.at(r.parent));
        // Only windowed controls can hold children, so graphic ones such as labels, speed buttons
        // and images are not entered as possible parents.
        if (auto* w = dynamic_cast<TWinControl*>(c)) parents[r.name] = w;
        if (auto* label = dynamic_cast<TLabel*>(c)) label->SetAutoSize(true);
        if (auto* memo = dynamic_cast<TMemo*>(c)) {
            // A memo takes its caption as text, where a line break starts a new line: "Options
            // Panel\nFrequency Range" becomes two lines. Other kinds get a caption only if the row
            // has one.
            memo->Lines()->SetText(r.caption);
            memo->SetReadOnly(true);
        } else if (*r.caption) {
            c->SetCaption(r.caption);
        }
        if (*r.hint) c->SetHint(r.hint);
        c->SetBounds(r.design.left, r.design.top, r.design.width, r.design.height);
        c->SetVisible(!r.hidden);
    }
    // Fills one host panel from a name array; auto& accepts the arrays' different lengths. With
    // pictures true each name becomes a panel with an image in it, otherwise a read-only memo. The
    // host must already exist from the table pass.
    auto place_in = [this](const char* host_name, auto& names, bool pictures) {
        auto* host_panel = dynamic_cast<TWinControl*>(FindComponent(host_name));
        for (const char* name : names) {
            TControl* c = nullptr;
            if (pictures) {
                auto* picture = new TPanel(this);
                picture->SetName(name);
                picture->SetParent(host_panel);
                picture->SetBounds(0, 0, 191, 107);
                auto* image = new TImage(this);
                // The suffix keeps the image's name distinct from its panel's, as in "LowTrap"
                // holding "LowTrap_Pan".
                image->SetName(std::string(name) + "_Pan");
                image->SetParent(picture);
                image->SetBounds(0, 0, 191, 107);
                // Panel and image are hidden separately, so showing a picture takes making both
                // visible.
                image->SetVisible(false);
                // Picture panels stay hidden until their family is laid out.
                picture->SetVisible(false);
                // Leaves before the SetVisible(true) at the end of the loop, which is meant for
                // memos alone; c is still null on this path.
                continue;
            } else {
                auto* memo = new TMemo(this);
                memo->SetName(name);
                memo->SetParent(host_panel);
                memo->SetReadOnly(true);
                memo->SetBounds(0, 0, 265, 148);
                for (const std::string& line : v::memo_lines(name)) memo->Lines()->Add(line);
                c = memo;
            }
            // The memo's own flag is on while its host starts hidden, so the memo appears together
            // with the host.
            c->SetVisible(true);
        }
    };
    place_in("CirDisplays", lumped_pictures, true);
    // Four more lumped panels belong to no list: they stay hidden where the form puts them.
    for (const auto& [name, left] : {std::pair{"PassResoShunt", 8}, std::pair{"PassResoSeries", 16},
                                     std::pair{"PassTubSeries", 24}, std::pair{"PassTubShunt", 32}}) {
        // These panels differ from the listed pictures in two ways: each is offset by its own
        // step, 8 to 32 pixels in both directions, and its image isn't hidden, so showing the
        // panel is enough to show the image.
        auto* spare = new TPanel(this);
        spare->SetName(name);
        // The CirDisplays member is bound further down, so while it is null the host comes from
        // the name lookup.
        spare->SetParent(CirDisplays ? CirDisplays : dynamic_cast<TWinControl*>(FindComponent("CirDisplays")));
        spare->SetBounds(left, left, 191, 107);
        spare->SetVisible(false);
        auto* image = new TImage(this);
        image->SetName(std::string(name) + "_Pan");
        image->SetParent(spare);
        image->SetBounds(0, 0, 191, 107);
    }
    place_in("TrnDisplays", distributed_pictures, true);
    place_in("ActDisplays", active_pictures, true);
    place_in("DigDisplays", digital_pictures, true);
    place_in("MemoCirPanel", lumped_memos, false);
    place_in("MemoTrnPanel", distributed_memos, false);
    place_in("MemoActPanel", active_memos, false);
    place_in("MemoDigPanel", digital_memos, false);
    place_in("MemoSwtPanel", switched_cap_memos, false);
    auto find = [this](const char* name) { return FindComponent(name); };
// Uses the member's name as the component name: BIND(TPanel, ToolsBasic) expands to ToolsBasic =
// dynamic_cast<TPanel*>(find("ToolsBasic")). A missing component or a different type leaves the
// member null, so the member, its type here and its table row have to agree.
#define BIND(type, name) name = dynamic_cast<type*>(find(#name))
    BIND(TPanel, ToolsBasic);
    BIND(TPanel, Shape_Panel);
    BIND(TPanel, HiLoPassPanel);
    BIND(TSpeedButton, Butter_Basic);
    BIND(TSpeedButton, Cheb1_Basic);
    BIND(TSpeedButton, Cheb2_Basic);
    BIND(TSpeedButton, Elliptic_Basic);
    BIND(TSpeedButton, Bessel_Basic);
    BIND(TSpeedButton, LoPas_But);
    BIND(TSpeedButton, HiPas_But);
    BIND(TSpeedButton, BPass_But);
    BIND(TSpeedButton, BStop_But);
    BIND(TSpeedButton, Update);
    BIND(TPanel, ImpPanel);
    BIND(TSpeedButton, BaseLumped);
    BIND(TSpeedButton, BaseDistrib);
    BIND(TSpeedButton, BaseActive);
    BIND(TSpeedButton, BaseSwCap);
    BIND(TSpeedButton, BaseDigital);
    BIND(TSpeedButton, SetSub);
    BIND(TValueListEditor, Requirements);
    BIND(TValueListEditor, RequireSav);
    BIND(TValueListEditor, LowPassRequire);
    BIND(TValueListEditor, HighPassRequire);
    BIND(TValueListEditor, BandPassRequire);
    BIND(TValueListEditor, BandStopRequire);
    BIND(TCheckBox, ForceOrder);
    BIND(TCheckBox, ETOptimize);
    BIND(TCheckBox, ViewGroup);
    BIND(TCheckBox, LinFreq);
    BIND(TCheckBox, AutoFreq);
    BIND(TCheckBox, Anofirst);
    BIND(TCheckBox, SwParallel);
    BIND(TEdit, BasOrd);
    BIND(TScrollBar, BasOrdTab);
    BIND(TButton, Zeros);
    BIND(TEdit, FIRtaps);
    BIND(TScrollBar, FIRtapsTab);
    BIND(TEdit, Minf);
    BIND(TEdit, Maxf);
    BIND(TButton, ApplyFreq);
    BIND(TMemo, OptionsFreq);
    BIND(TListBox, TopoCirSelect);
    BIND(TListBox, TopoTrnSelect);
    BIND(TListBox, TopoActSelect);
    BIND(TListBox, TopoSwtSelect);
    BIND(TListBox, TopoDigSelect);
    BIND(TPanel, CirDisplays);
    BIND(TPanel, TrnDisplays);
    BIND(TPanel, ActDisplays);
    BIND(TPanel, DigDisplays);
    // This panel comes from lumped_pictures, not from control_rows, so the binding must follow the
    // place_in calls.
    BIND(TPanel, LowButMinInd);
    BIND(TPanel, MemoCirPanel);
    BIND(TPanel, MemoTrnPanel);
    BIND(TPanel, MemoActPanel);
    BIND(TPanel, MemoSwtPanel);
    BIND(TPanel, MemoDigPanel);
    BIND(TLabel, FilTopo);
    BIND(TLabel, VanterLabel);
    BIND(TLabel, TM);
    BIND(TLabel, AdvLabel);
    // The frames are bound by their base type; code that needs a view's own methods casts back to
    // the view class and tests the result.
    BIND(TFrame, CirFrame);
    BIND(TFrame, TrnFrame);
    BIND(TFrame, ActFrame);
    BIND(TFrame, DigFrame);
    BIND(TFrame, FreqFrame);
    BIND(TImage, CirPaint);
    BIND(TImage, TrnPaint);
    BIND(TImage, ActPaint);
    BIND(TImage, DigPaint);
    BIND(TImage, GrafPaint);
    // The active view brings its own bar, which carries a scroll to its window.
    if (auto* act = dynamic_cast<TVanterAct*>(ActFrame)) {
        // Taken before the loop below, which then finds ActScroll set and neither makes a second
        // bar nor replaces the handler of this one.
        ActScroll = act->ScrollBar;
        act->AttachPicture(ActPaint);
    }
    if (auto* pane = dynamic_cast<TVanterFreq*>(FreqFrame)) pane->AttachPicture(GrafPaint);
    if (auto* digital_view = dynamic_cast<TVanterDig*>(DigFrame)) digital_view->adopt_paint_box(DigPaint);
    // Each pair holds the address of the member, so the loop can store the bar it finds or
    // creates. A bar found in the frame and a new one both get ViewScrollChange.
    for (auto [bar, frame] : {std::pair<TScrollBar**, TFrame*>{&CirScroll, CirFrame}, {&TrnScroll, TrnFrame}, {&ActScroll, ActFrame}}) {
        if (*bar != nullptr) continue;
        // A view frame that carries its own bar keeps it.
        *bar = dynamic_cast<TScrollBar*>(frame->FindComponent("ScrollBar"));
        if (*bar == nullptr) {
            *bar = new TScrollBar(frame);
            (*bar)->SetName("ScrollBar");
            (*bar)->SetParent(frame);
            (*bar)->SetBounds(0, 0, 100, 16);
            (*bar)->SetVisible(false);
        }
        (*bar)->OnChange = bind_event(this, &TVanterBasic::ViewScrollChange);
    }
    // Needs CirScroll, which the loop above has just set.
    if (auto* view = dynamic_cast<TVanterCir*>(CirFrame)) view->Attach(CirPaint, CirScroll);
#undef BIND
    if (auto* trn = dynamic_cast<TVanterTrn*>(TrnFrame)) trn->Attach(TrnPaint);

    for (const editor_rows& e : editor_table) {
        auto* editor = dynamic_cast<TValueListEditor*>(FindComponent(e.name));
        // Row 0 is the title row, so the first pair inserted below lands in row 1.
        editor->SetCells(0, 0, e.title);
        editor->SetCells(1, 0, "Value");
        for (const auto& [key, value] : e.rows) editor->InsertRow(key, value, true);
        editor->SetColWidths(0, 152);
        editor->SetDefaultRowHeight(editor_row_height);
        // Set after the rows are in, since the height is computed from RowCount.
        editor->SetHeight(editor_height(editor));
    }
    // All five lists start with the same four items and the same mouse-up handler. An index of 0
    // means a list has a selected line even before its first real build.
    for (TListBox* list : {TopoCirSelect, TopoTrnSelect, TopoActSelect, TopoSwtSelect, TopoDigSelect}) {
        for (const std::string& item : design_time_items) list->Items()->Add(item);
        list->SetItemIndex(0);
        list->SetItemHeight(13);
        list->OnMouseUp = bind_event(this, &TVanterBasic::TopoSelectMouseUp);
    }
    TopoCirSelect->OnMouseEnter = bind_event(this, &TVanterBasic::TopoCirSelectMouseEnter);
    TopoCirSelect->OnMouseLeave = bind_event(this, &TVanterBasic::TopoCirSelectMouseLeave);
    TopoCirSelect->OnMouseMove = bind_event(this, &TVanterBasic::TopoCirSelectMouseMove);
    TopoTrnSelect->OnMouseEnter = bind_event(this, &TVanterBasic::TopoTrnSelectMouseEnter);
    TopoTrnSelect->OnMouseLeave = bind_event(this, &TVanterBasic::TopoTrnSelectMouseLeave);
    TopoTrnSelect->OnMouseMove = bind_event(this, &TVanterBasic::TopoTrnSelectMouseMove);
    TopoActSelect->OnMouseEnter = bind_event(this, &TVanterBasic::TopoActSelectMouseEnter);
    TopoActSelect->OnMouseLeave = bind_event(this, &TVanterBasic::TopoActSelectMouseLeave);
    TopoActSelect->OnMouseMove = bind_event(this, &TVanterBasic::TopoActSelectMouseMove);
    TopoSwtSelect->OnMouseEnter = bind_event(this, &TVanterBasic::TopoSwtSelectMouseEnter);
    TopoSwtSelect->OnMouseLeave = bind_event(this, &TVanterBasic::TopoSwtSelectMouseLeave);
    TopoSwtSelect->OnMouseMove = bind_event(this, &TVanterBasic::TopoSwtSelectMouseMove);
    // Replaces the shared TopoSelectMouseUp set in the loop above; the digital list gets its own
    // handler in the same way. Running the loop after these lines would undo both.
    TopoSwtSelect->OnMouseUp = bind_event(this, &TVanterBasic::TopoSwtSelectMouseUp);
    TopoDigSelect->OnMouseEnter = bind_event(this, &TVanterBasic::TopoDigSelectMouseEnter);
    TopoDigSelect->OnMouseLeave = bind_event(this, &TVanterBasic::TopoDigSelectMouseLeave);
    TopoDigSelect->OnMouseMove = bind_event(this, &TVanterBasic::TopoDigSelectMouseMove);
    TopoDigSelect->OnMouseUp = bind_event(this, &TVanterBasic::TopoDigSelectMouseUp);
    // The order stays forced: the panel designs the order it is given.
    ForceOrder->SetChecked(true);
    // Disabled while checked, so the user can't clear it.
    ForceOrder->SetEnabled(false);
    // First states are set ahead of the OnClick bindings below, so setting them runs no handler of
    // this panel.
    AutoFreq->SetChecked(true);
    Anofirst->SetChecked(true);
    for (TScrollBar* spin : {BasOrdTab, FIRtapsTab}) spin->SetKind(sbVertical);
    // Only the direction of a step counts: the range keeps the bar from reaching an end.
    BasOrdTab->SetPageSize(0);
    // The position starts at 0, halfway between the limits, which leaves a hundred million single
    // steps either way.
    BasOrdTab->SetParams(0, -100000000, 100000000);
    FIRtapsTab->SetPageSize(0);
    FIRtapsTab->SetParams(0, -100000000, 100000000);
    for (TLabel* title : {VanterLabel, TM}) {
        title->Font()->SetName("Tahoma");
        title->Font()->SetStyle(fsBold | fsItalic);
    }
    // A negative font height gives the character height in pixels rather than the cell height, so
    // this asks for 27-pixel characters.
    VanterLabel->Font()->SetHeight(-27);
    FilTopo->Font()->SetName("Tahoma");
    FilTopo->Font()->SetStyle(fsBold);
    FilTopo->Font()->SetHeight(-16);
    TM->Font()->SetHeight(-13);
    AdvLabel->Font()->SetName("Tahoma");
    AdvLabel->Font()->SetHeight(-11);

    Butter_Basic->OnClick = bind_event(this, &TVanterBasic::Butter_BasicClick);
    SetSub->OnClick = bind_event(this, &TVanterBasic::SetSubClick);
    Cheb1_Basic->OnClick = bind_event(this, &TVanterBasic::Cheb1_BasicClick);
    Cheb2_Basic->OnClick = bind_event(this, &TVanterBasic::Cheb2_BasicClick);
    Elliptic_Basic->OnClick = bind_event(this, &TVanterBasic::Elliptic_BasicClick);
    Bessel_Basic->OnClick = bind_event(this, &TVanterBasic::Bessel_BasicClick);
    LoPas_But->OnClick = bind_event(this, &TVanterBasic::LoPas_ButClick);
    HiPas_But->OnClick = bind_event(this, &TVanterBasic::HiPas_ButClick);
    BPass_But->OnClick = bind_event(this, &TVanterBasic::BPass_ButClick);
    BStop_But->OnClick = bind_event(this, &TVanterBasic::BStop_ButClick);
    Update->OnClick = bind_event(this, &TVanterBasic::UpdateClick);
    ForceOrder->OnClick = bind_event(this, &TVanterBasic::ForceOrderClick);
    BasOrdTab->OnChange = bind_event(this, &TVanterBasic::BasOrdTabChange);
    BasOrd->OnKeyDown = bind_event(this, &TVanterBasic::BasOrdKeyDown);
    LinFreq->OnClick = bind_event(this, &TVanterBasic::LinFreqClick);
    AutoFreq->OnClick = bind_event(this, &TVanterBasic::AutoFreqClick);
    ApplyFreq->OnClick = bind_event(this, &TVanterBasic::ApplyFreqClick);
    Minf->OnKeyDown = bind_event(this, &TVanterBasic::MinfKeyDown);
    Maxf->OnKeyDown = bind_event(this, &TVanterBasic::MaxfKeyDown);
    BaseLumped->OnClick = bind_event(this, &TVanterBasic::BaseLumpedClick);
    BaseDistrib->OnClick = bind_event(this, &TVanterBasic::BaseDistribClick);
    BaseActive->OnClick = bind_event(this, &TVanterBasic::BaseActiveClick);
    BaseSwCap->OnClick = bind_event(this, &TVanterBasic::BaseSwCapClick);
    BaseDigital->OnClick = bind_event(this, &TVanterBasic::BaseDigitalClick);
    // RequireSav is left out: it is a store, not an editor the user types in.
    for (TValueListEditor* e : {Requirements, LowPassRequire, HighPassRequire, BandPassRequire, BandStopRequire})
        e->OnKeyDown = bind_event(this, &TVanterBasic::RequireKeyDown);
    // Only the general editor needs this, because its rows from 3 on are exchanged with the
    // implementation and would lose their values without the copy in RequireSav.
    Requirements->OnKeyUp = bind_event(this, &TVanterBasic::RequirementsKeyUp);
    // Begins at the digital list; afterwards choose_implementation moves it only for switched
    // capacitor and digital.
    topo_list = TopoDigSelect;
    // Every change of the panel's size lays it out again; the pass sets the size it computes,
    // and a nested pass finds nothing to change.
    // The option handlers are bound after the options' first states are set.
    ETOptimize->OnClick = bind_event(this, &TVanterBasic::ETOptimizeClick);
    Zeros->OnClick = bind_event(this, &TVanterBasic::ZerosClick);
    Anofirst->OnClick = bind_event(this, &TVanterBasic::AnofirstClick);
    SwParallel->OnClick = bind_event(this, &TVanterBasic::SwParallelClick);
    FIRtapsTab->OnChange = bind_event(this, &TVanterBasic::FIRtapsTabChange);
    FIRtaps->OnChange = bind_event(this, &TVanterBasic::FIRtapsChange);
    FIRtaps->OnKeyDown = bind_event(this, &TVanterBasic::FIRtapsKeyDown);
    ViewGroup->OnClick = bind_event(this, &TVanterBasic::ViewGroupClick);
    // Comes after the binding block, so when FrameResize runs, the buttons and frames it reads
    // through members have been assigned.
    OnResize = bind_event(this, &TVanterBasic::FrameResize);
    BindHelpColumn();
    DrawArtwork();
}

// Gives the RequireSav row numbers of one implementation, in the order they appear in the
// Requirements grid. Element 0 belongs to grid row 3, element 1 to row 4 and so on. The
// implementation must be 0 to 4; at() throws for anything else, including a negative value, which
// turns into a huge unsigned index.
const std::vector<int>& TVanterBasic::stored_rows(int implementation) {
    // Built on the first call and then shared by all panels, so the returned reference stays valid
    // for later use.
    static const std::array<std::vector<int>, 5> rows = [] {
        std::array<std::vector<int>, 5> r;
        for (std::size_t i = 0; i < r.size(); ++i)
            for (const v::implementation_row& row : v::implementation_rows(implementation_of(static_cast<int>(i))))
                r[i].push_back(row.stored);
        return r;
    }();
    return rows.at(static_cast<std::size_t>(implementation));
}

// Null when the owner is not a ControlSet, so callers test the result and skip the step that
// writes to the owning window.
calvera::ui::ControlSet* TVanterBasic::host() const { return dynamic_cast<calvera::ui::ControlSet*>(Owner()); }

// ---- layout -------------------------------------------------------------------------------

void TVanterBasic::FrameResize(TObject*) {
    // Gathers the present state into plain inputs, lets v::panel_layout compute places and
    // visibility without touching controls, then applies the result by name. Keeping the
    // computation apart means that a new dependency has to be added to the inputs here before the
    // rules can use it.
    MirroringFreq = 0;
    // After a layout the requirement grid counts as holding no implementation's rows until an
    // implementation button lays them out again.
    lumped = distributed = active = switched_cap = digital = false;
    v::layout_inputs in;
    // The places are the controls' present bounds, not the figures in control_rows. From the
    // second pass on, the input therefore contains what earlier passes have set. Components that
    // aren't controls, or have no name, are left out.
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Components(i));
        if (c && !c->Name().empty()) in.design[c->Name()] = {c->Left(), c->Top(), c->Width(), c->Height()};
    }
    // Each of the three sizes falls back to a fixed value while its global is not yet positive:
    // 660 by 462 for the window and 18 for an edit row.
    in.result_window_width = default_window_width > 0 ? default_window_width : 660;
    in.result_window_height = default_window_height > 0 ? default_window_height : 462;
    in.edit_height = row_height > 0 ? row_height : 18;
    in.in_settings_dialog = InSettingsDialog;
    // The lower edge of the owner's Ideal control, so a top of 100 and a height of 17 give 117.
    // Without an owner or that control the input keeps its default.
    if (InSettingsDialog)
        if (calvera::ui::ControlSet* h = host(); h && h->Ideal) in.dialog_ideal_bottom = h->Ideal->Top() + h->Ideal->Height();
    in.force_order_on = is_checked_and_visible(ForceOrder);
    // The order is the implementation index used throughout, 0 lumped to 4 digital, so entry i of
    // the input refers to the same implementation as elsewhere.
    TSpeedButton* buttons[] = {BaseLumped, BaseDistrib, BaseActive, BaseSwCap, BaseDigital};
    for (int i = 0; i < 5; ++i) in.implementation_buttons[i] = buttons[i]->Visible();

    const v::layout_result r = v::panel_layout(in);
    // Kept for the Fill methods, which use it to bring the distributed list back to its standard
    // height.
    topo_list_height = r.topo_list_height;
    // Names in the result that have no control on this panel are passed over, both here and for
    // visibility.
    for (const auto& [name, b] : r.places)
        if (auto* c = dynamic_cast<TControl*>(FindComponent(name))) c->SetBounds(b.left, b.top, b.width, b.height);
    for (const auto& [name, on] : r.visible)
        if (auto* c = dynamic_cast<TControl*>(FindComponent(name))) c->SetVisible(on);
    // Position is kept and only the size changes. This can raise OnResize again from within the
    // pass, so the controls are placed before it.
    SetBounds(Left(), Top(), r.width, r.height);
    // The views lay out their own controls.
    if (auto* act = dynamic_cast<TVanterAct*>(ActFrame)) act->FrameResize(this);
    // The views arrange their contents after their frames have received new bounds above; the
    // other way round they would work from the old size.
    if (auto* pane = dynamic_cast<TVanterFreq*>(FreqFrame)) pane->FrameResize(this);
    FitPaintBoxes();
}

// Brings visibility in line with the current class and implementation without changing any choice.
// The Fill methods skip a hidden list, so a newly chosen implementation's list has to be shown
// here before it can be filled.
void TVanterBasic::ShowCurrentChoices() {
    const std::pair<TValueListEditor*, bool> editors[] = {
        {LowPassRequire, lopas != 0}, {HighPassRequire, hipas != 0}, {BandPassRequire, bpass != 0},
        {BandStopRequire, bstop != 0}};
    for (auto [editor, on] : editors) editor->SetVisible(on);
    // A negative result means no implementation; no index matches it then, and all five lists end
    // up hidden.
    const int impl = current_implementation();
    TListBox* lists[] = {TopoCirSelect, TopoTrnSelect, TopoActSelect, TopoSwtSelect, TopoDigSelect};
    for (int i = 0; i < 5; ++i) lists[i]->SetVisible(i == impl);
    // The options under the lists share one spot: only the current implementation's shows.
    const std::string active_line = selected_text(TopoActSelect);
    // Offered for active low and high pass designs, except with three topologies. The comparison
    // is with the list's exact text, so renaming a topology line in the builder means changing it
    // here too.
    Anofirst->SetVisible(impl == 2 && (lopas || hipas) && active_line != "Leap Frog" && active_line != "Parallel" &&
                         active_line != "GIC Ladder");
    SwParallel->SetVisible(impl == 3);
    // The tap count belongs to a single line of the digital list, so it depends on the selection
    // as well as on the implementation. The scroll bar follows the edit.
    FIRtaps->SetVisible(impl == 4 && selected_text(TopoDigSelect) == "FIR Approximation");
    FIRtapsTab->SetVisible(FIRtaps->Visible());
    SetSub->SetVisible(impl == 1 && !InSettingsDialog);
    // The two captions are separate labels without members, so they are found by name and made to
    // follow the button.
    for (const char* caption : {"SetSubtxt", "SetSubtxt2"})
        if (auto* c = dynamic_cast<TControl*>(FindComponent(caption))) c->SetVisible(SetSub->Visible());
    AdvLabel->SetVisible(hints_enabled != 0);
}

// ---- implementation, shape and class buttons ----------------------------------------------

// One implementation button: its view frame on the main window's panel, its implementation in
// the owning window's Implementation group with the filter type and class kept across the
// rebuild that causes, the general editor's rows from row 3 on with the values kept for them,
// and the design re-run through the shape.
void TVanterBasic::choose_implementation(int implementation_index, const char* word) {
    // Nothing is touched during startup, neither the frames nor the owning window.
    if (startup_pending) return;
    // Active and switched capacitor share one view frame, hence five entries for four frames. All
    // are hidden first and one is shown again; on the dialog none is.
    TFrame* frames[] = {CirFrame, TrnFrame, ActFrame, ActFrame, DigFrame};
    for (TFrame* f : {CirFrame, TrnFrame, ActFrame, DigFrame}) f->SetVisible(false);
    frames[implementation_index]->SetVisible(!InSettingsDialog);
    TListBox* lists[] = {TopoCirSelect, TopoTrnSelect, TopoActSelect, TopoSwtSelect, TopoDigSelect};
    // For the first three implementations topo_list keeps its former value, so it isn't a pointer
    // to the current list in general.
    if (implementation_index >= 3) topo_list = lists[implementation_index];

    // Type and class are read before the selection below, because that selection rebuilds lists in
    // the owning window and can change them. Moving these copies after it would save the changed
    // values.
    const int kept_type = itype;
    const bool kept_class[] = {lopas != 0, hipas != 0, bpass != 0, bstop != 0};
    // Items are looked up by word rather than by number, so the order of the owner's list doesn't
    // matter here.
    if (calvera::ui::ControlSet* h = host()) h->FilImp->SetItemIndex(index_of_text(h->FilImp, word));
    itype = kept_type;
    if (!InSettingsDialog)
        if (calvera::ui::ControlSet* h = host()) {
            const v::filter_class classes[] = {v::filter_class::low_pass, v::filter_class::high_pass,
                                               v::filter_class::band_pass, v::filter_class::band_stop};
            // The item depends on how many entries the class list has at this moment, after the
            // rebuild, so the count is asked for now and not before.
            for (int i = 0; i < 4; ++i)
                if (kept_class[i]) h->HiLoPass->SetItemIndex(v::class_item(classes[i], h->HiLoPass->Items()->Count()));
        }

    lumped = distributed = active = switched_cap = digital = false;
    // At most one mark is set, and on the main window none. RequirementsKeyUp reads the marks on
    // the dialog to know whose rows the grid holds.
    bool* flags[] = {&lumped, &distributed, &active, &switched_cap, &digital};
    *flags[implementation_index] = InSettingsDialog;
    // The plan compares the grid's present row count with the rows the implementation needs.
    // Existing rows are relabelled, missing ones appended and surplus ones removed; in the first
    // two cases the value comes from RequireSav, so what the user typed for this implementation
    // earlier reappears. The edits are applied in the order given, because removing or adding a
    // row shifts the numbering.
    for (const v::row_edit& e : v::implementation_row_plan(Requirements->RowCount(), implementation_of(implementation_index))) {
        switch (e.what) {
            case v::row_edit::relabel:
                Requirements->SetCells(0, e.row, e.key);
                Requirements->SetCells(1, e.row, RequireSav->Cells(1, e.stored));
                break;
            case v::row_edit::append: Requirements->InsertRow(e.key, RequireSav->Cells(1, e.stored), true); break;
            case v::row_edit::remove: Requirements->DeleteRow(e.row); break;
        }
    }
    // The row count may have changed, so the height is worked out again from the grid's actual
    // measures.
    Requirements->SetHeight(
        v::editor_height(Requirements->RowCount(), Requirements->DefaultRowHeight(), Requirements->GridLineWidth()));

    if (InSettingsDialog) {
        // Only the dialog's panel shows the option of its implementation here; on the main
        // window the update places them.
        for (TListBox* l : lists) l->SetVisible(l == lists[implementation_index]);
        // Clears the options of the previous choice; the switch then shows just those that belong
        // to the new one.
        for (TControl* c : std::initializer_list<TControl*>{Anofirst, SwParallel, FIRtaps, FIRtapsTab}) c->SetVisible(false);
        if (auto* taps = dynamic_cast<TControl*>(FindComponent("FIRtapstxt"))) taps->SetVisible(false);
        SetSub->SetVisible(false);
        switch (implementation_index) {
            case 1: SetSub->SetVisible(true); break;
            case 2:
                // The option takes the left edge of a list and the top of the requirements editor.
                // Switched capacitor does the same with its own check box, so the two share a spot
                // and must not be visible together.
                Anofirst->SetBounds(TopoSwtSelect->Left(), Requirements->Top(), Anofirst->Width(), Anofirst->Height());
                Anofirst->SetVisible(true);
                break;
            case 3:
                SwParallel->SetBounds(TopoSwtSelect->Left(), Requirements->Top(), SwParallel->Width(),
                                      SwParallel->Height());
                SwParallel->SetVisible(true);
                break;
            case 4:
                // If the caption label is missing, the edit and its bar stay hidden too.
                if (auto* taps = dynamic_cast<TControl*>(FindComponent("FIRtapstxt"))) {
                    FIRtaps->SetBounds(TopoActSelect->Left(), Requirements->Top(), FIRtaps->Width(), FIRtaps->Height());
                    attach_spin_bar(FIRtaps, FIRtapsTab);
                    // Reads the bar's place, so it must follow attach_spin_bar. With the bar at
                    // left 200 and 8 wide, the caption starts at 218.
                    taps->SetBounds(FIRtapsTab->Left() + FIRtapsTab->Width() + 10, FIRtaps->Top(), taps->Width(),
                                    taps->Height());
                    FIRtaps->SetVisible(true);
                    FIRtapsTab->SetVisible(true);
                    taps->SetVisible(true);
                    // One pixel less than an edit row; with the fallback of 18 this is 17, the
                    // height in control_rows.
                    FIRtaps->SetHeight((row_height > 0 ? row_height : 18) - 1);
                }
                break;
            default: break;
        }
    }
    // Runs for the dialog and the main window alike, after any change to SetSub above, so the
    // captions can't be left behind by the button.
    for (const char* caption : {"SetSubtxt", "SetSubtxt2"})
        if (auto* c = dynamic_cast<TControl*>(FindComponent(caption))) c->SetVisible(SetSub->Visible());
    const std::string line = selected_text(TopoTrnSelect);
    // Tied to the substrate button's visibility and withheld for two resonator topologies, again
    // recognised by their exact list text.
    ETOptimize->SetVisible(SetSub->Visible() && line != "Miniature Hairpin Resonators" && line != "Ring Resonators");
    // While a design is being loaded the choice is recorded but no design is started. On the
    // dialog ReapplyShape returns at once.
    if (!design_loading) ReapplyShape();
}

// The number indexes the frame, list and flag arrays in choose_implementation; the word picks the
// item in the owner's implementation list. Both have to name the same implementation.
void TVanterBasic::BaseLumpedClick(TObject*) { choose_implementation(0, "Lumped"); }
void TVanterBasic::BaseDistribClick(TObject*) { choose_implementation(1, "Distrib"); }
void TVanterBasic::BaseActiveClick(TObject*) { choose_implementation(2, "Active"); }
void TVanterBasic::BaseSwCapClick(TObject*) { choose_implementation(3, "SwCap"); }
void TVanterBasic::BaseDigitalClick(TObject*) { choose_implementation(4, "Digital"); }

// Runs the design again by pressing the current implementation's button, which also restores that
// implementation's rows and view before going on to the shape. It does nothing on the dialog,
// during any running update or outside vanter mode.
void TVanterBasic::UpdateClick(TObject*) {
    if (startup_pending || InSettingsDialog || layout_updating || controls_updating || !vanter_mode) return;
    using click = void (TVanterBasic::*)(TObject*);
    static constexpr click buttons[] = {&TVanterBasic::BaseLumpedClick, &TVanterBasic::BaseDistribClick,
                                        &TVanterBasic::BaseActiveClick, &TVanterBasic::BaseSwCapClick,
                                        &TVanterBasic::BaseDigitalClick};
    const int impl = current_implementation();
    // The table follows the implementation index; a negative index means none is chosen, and the
    // click has no effect.
    if (impl >= 0) (this->*buttons[impl])(this);
}

// The shape button: the filter type in the owning window, the order handed over, the update.
void TVanterBasic::choose_type(int item) {
    // Setting the owner's list can come back here through control events, so a press that arrives
    // during a layout or control update is dropped.
    if (startup_pending || layout_updating || controls_updating) return;
    // Cleared before the type changes, so the earlier design no longer counts as current. A choice
    // on the dialog leaves the main window's design alone.
    if (!InSettingsDialog) vanter_design_current = 0;
    if (calvera::ui::ControlSet* h = host()) h->FilType->SetItemIndex(item);
    // A false result from SyncOrder ends the press without an update, though the filter type has
    // already been set in the owning window.
    if (SyncOrder()) VanterUpdateIfIdle();
}

void TVanterBasic::VanterUpdateIfIdle() {
    // Tests the startup flag and nothing else; the other conditions are the caller's job, as
    // choose_type shows with its first line.
    if (!startup_pending) VanterUpdate(0);
}

// The numbers are positions in the owner's FilType list and are not itype values. They agree for 1
// and 2, but from 3 on the item is one higher, as with itype 3, which belongs to item 4.
void TVanterBasic::Bessel_BasicClick(TObject*) { choose_type(1); }
void TVanterBasic::Butter_BasicClick(TObject*) { choose_type(2); }
void TVanterBasic::Cheb1_BasicClick(TObject*) { choose_type(4); }
void TVanterBasic::Cheb2_BasicClick(TObject*) { choose_type(5); }
void TVanterBasic::Elliptic_BasicClick(TObject*) { choose_type(7); }

// The band button: its editor alone in front, its class in the owning window (band pass and
// band stop sit one place later in the six-item list with the diplexers), the shape re-applied.
void TVanterBasic::choose_class(v::filter_class cls, TValueListEditor* editor) {
    // The same guards as in choose_type, so that the band buttons don't react to changes made by
    // the program.
    if (startup_pending || layout_updating || controls_updating) return;
    for (TValueListEditor* e : {LowPassRequire, HighPassRequire, BandPassRequire, BandStopRequire})
        e->SetVisible(e == editor);
    editor->BringToFront();
    if (calvera::ui::ControlSet* h = host()) h->HiLoPass->SetItemIndex(v::class_item(cls, h->HiLoPass->Items()->Count()));
    // On the dialog this returns immediately, so there a band button changes the editor and the
    // class but starts no design.
    ReapplyShape();
}

void TVanterBasic::LoPas_ButClick(TObject*) { choose_class(v::filter_class::low_pass, LowPassRequire); }
void TVanterBasic::HiPas_ButClick(TObject*) { choose_class(v::filter_class::high_pass, HighPassRequire); }
void TVanterBasic::BPass_ButClick(TObject*) { choose_class(v::filter_class::band_pass, BandPassRequire); }
void TVanterBasic::BStop_ButClick(TObject*) { choose_class(v::filter_class::band_stop, BandStopRequire); }

// The common way into a new design for band and implementation buttons, the Enter key and list
// clicks. It goes through the click handler of the current type, so the order is synchronised as
// with a real press.
void TVanterBasic::ReapplyShape() {
    if (updating() || InSettingsDialog || !vanter_mode || design_loading) return;
    // Cleared ahead of the switch, so it is 0 even if itype has no button on this panel and
    // nothing is started.
    vanter_design_current = 0;
    // Translates itype to a button, not to a list position: itype 6 calls Elliptic_BasicClick,
    // which selects item 7. Values without a case, 5 among them, start nothing.
    switch (itype) {
        case 1: Bessel_BasicClick(this); break;
        case 2: Butter_BasicClick(this); break;
        case 3: Cheb1_BasicClick(this); break;
        case 4: Cheb2_BasicClick(this); break;
        case 6: Elliptic_BasicClick(this); break;
        default: break;
    }
}

// ---- editors and lists --------------------------------------------------------------------

void TVanterBasic::RequireKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    // Key code 13 is Enter; other keys leave the typed value in the grid without a design.
    if (Key == 13) ReapplyShape();
}

// Copies the values of the implementation's rows into RequireSav after a key, so they survive the
// exchange of rows in choose_implementation. The copy goes the opposite way to the one made there
// and uses the same stored row numbers.
void TVanterBasic::RequirementsKeyUp(TObject*, std::uint16_t&, TShiftState) {
    // The row set: the main window's implementation, or on the dialog the rows its buttons laid.
    int set = -1;
    if (InSettingsDialog) {
        // The marks are cleared by every FrameResize, so on the dialog nothing is saved after a
        // layout until an implementation button has laid out its rows again. Otherwise values
        // could be stored under the wrong implementation.
        const bool marks[] = {lumped, distributed, active, switched_cap, digital};
        for (int i = 0; i < 5 && set < 0; ++i)
            if (marks[i]) set = i;
    } else {
        set = current_implementation();
    }
    if (set < 0) return;
    const std::vector<int>& stored = stored_rows(set);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Rows below 3 are common to the implementations and not stored. For i = 2 the value of
        // grid row 5 goes to RequireSav row stored[2]; positions past the end of the grid are
        // skipped.
        const int row = static_cast<int>(i) + 3;
        if (row < Requirements->RowCount()) RequireSav->SetCells(1, stored[i], Requirements->Cells(1, row));
    }
}

void TVanterBasic::TopoSelectMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    // Acts on release, when the list has already taken the new selection, and ignores the other
    // mouse buttons.
    if (Button == mbLeft) ReapplyShape();
}


// ---- list builders ------------------------------------------------------------------------

v::design_choice TVanterBasic::current_choice() const {
    // Collects the program-wide design state into one value, so the list builders depend on their
    // arguments and not on globals or controls.
    v::design_choice d;
    d.itype = itype;
    // The first flag set wins, in the order low, high, band pass, band stop; with none set the
    // class is none.
    d.cls = lopas ? v::filter_class::low_pass
            : hipas ? v::filter_class::high_pass
            : bpass ? v::filter_class::band_pass
            : bstop ? v::filter_class::band_stop
                    : v::filter_class::none;
    const v::implementation impls[] = {v::implementation::lumped, v::implementation::distributed,
                                       v::implementation::active, v::implementation::switched_cap,
                                       v::implementation::digital};
    const int impl = current_implementation();
    // The negative index of "no implementation" is caught before the array is read.
    d.impl = impl >= 0 ? impls[impl] : v::implementation::none;
    d.norder = norder;
    d.zerosor = zerosor();
    d.design_w1 = cutfr;
    d.design_bw = bw;
    // Any item but the first of the owner's PhysType list counts as planar; without an owner the
    // field keeps its default.
    if (calvera::ui::ControlSet* h = host()) d.planar = h->PhysType->ItemIndex() != 0;
    return d;
}

// Reads back what set_snapshot wrote. The members are separate flags, so the chains turn them into
// the two enumerations again, with none standing for no flag set.
v::list_snapshot TVanterBasic::current_snapshot() const {
    v::list_snapshot s;
    s.itype = snapshot_type;
    s.cls = snapshot_low_pass    ? v::filter_class::low_pass
            : snapshot_high_pass ? v::filter_class::high_pass
            : snapshot_band_pass ? v::filter_class::band_pass
            : snapshot_band_stop ? v::filter_class::band_stop
                                 : v::filter_class::none;
    s.zeros = snapshot_zeros;
    s.impl = snapshot_lumped          ? v::implementation::lumped
             : snapshot_distributed   ? v::implementation::distributed
             : snapshot_active        ? v::implementation::active
             : snapshot_switched_cap  ? v::implementation::switched_cap
             : snapshot_digital       ? v::implementation::digital
                                      : v::implementation::none;
    s.planar = snapshot_line_type;
    return s;
}

// Writes every flag, not just the one that applies, so no flag of the former snapshot survives. A
// class or implementation of none clears its whole group. A new field in list_snapshot needs a
// line both here and in current_snapshot.
void TVanterBasic::set_snapshot(const v::list_snapshot& s) {
    snapshot_type = s.itype;
    snapshot_low_pass = s.cls == v::filter_class::low_pass;
    snapshot_high_pass = s.cls == v::filter_class::high_pass;
    snapshot_band_pass = s.cls == v::filter_class::band_pass;
    snapshot_band_stop = s.cls == v::filter_class::band_stop;
    snapshot_zeros = s.zeros;
    snapshot_lumped = s.impl == v::implementation::lumped;
    snapshot_distributed = s.impl == v::implementation::distributed;
    snapshot_active = s.impl == v::implementation::active;
    snapshot_switched_cap = s.impl == v::implementation::switched_cap;
    snapshot_digital = s.impl == v::implementation::digital;
    snapshot_line_type = s.planar;
}

// The Fill methods compare the present choice with this snapshot and don't update it themselves.
// Recording before a list has been filled would make the choice look unchanged to the builder.
void TVanterBasic::RecordListSnapshot() { set_snapshot(v::snapshot_of(current_choice())); }

void TVanterBasic::apply_list(TListBox* list, const v::topology_list& content) {
    // When items and selection are both the same, the control isn't touched, which spares a refill
    // of the visible list.
    if (list_content(list) == content) return;
    list->Items()->Clear();
    for (const std::string& item : content.items) list->Items()->Add(item);
    // Comes after the items, because Clear drops the selection and an index can only refer to an
    // item that is present.
    list->SetItemIndex(content.selected);
}

// Does nothing for a hidden list, so of the five Fill methods only the one for the shown
// implementation has any effect. The builder gets the old content too and returns the new items
// with the selection.
void TVanterBasic::FillLumpedTopologies() {
    if (InSettingsDialog || !TopoCirSelect->Visible()) return;
    // Resets the distributed list, not the lumped one: its height is the one that
    // FillDistributedTopologies may have raised. Before the first layout topo_list_height isn't
    // positive, and the lumped list's height serves instead.
    TopoTrnSelect->SetHeight(topo_list_height > 0 ? topo_list_height : TopoCirSelect->Height());
    apply_list(TopoCirSelect, v::build_lumped(list_content(TopoCirSelect), current_choice(), current_snapshot()));
}

void TVanterBasic::FillDistributedTopologies() {
    if (InSettingsDialog || !TopoTrnSelect->Visible()) return;
    const v::design_choice d = current_choice();
    const v::list_snapshot s = current_snapshot();
    // With keep, both the items and the height stay as they are; the height below is adjusted only
    // along with a rebuild.
    if (v::distributed_list_action(d, s) == v::list_action::keep) return;
    apply_list(TopoTrnSelect, v::build_distributed(list_content(TopoTrnSelect), d, s));
    const int standard = topo_list_height > 0 ? topo_list_height : TopoCirSelect->Height();
    // Some choices need two more lines: with an item height of 13 and a standard of 136 the list
    // becomes 136 + 26 = 162 high. Starting from the standard, not from the present height, keeps
    // repeated builds from adding up.
    TopoTrnSelect->SetHeight(standard + (v::distributed_list_taller(d) ? 2 * TopoTrnSelect->ItemHeight() : 0));
}

void TVanterBasic::FillActiveTopologies() {
    if (InSettingsDialog || !TopoActSelect->Visible()) return;
    TopoTrnSelect->SetHeight(topo_list_height > 0 ? topo_list_height : TopoCirSelect->Height());
    // The active builder also takes the entries of the owner's ActType list, read afresh on each
    // call. Without an owner it gets an empty list.
    std::vector<std::string> act_type;
    if (calvera::ui::ControlSet* h = host())
        for (int i = 0; i < h->ActType->Items()->Count(); ++i) act_type.push_back(h->ActType->Items()->Strings(i));
    apply_list(TopoActSelect,
               v::build_active(list_content(TopoActSelect), current_choice(), current_snapshot(), act_type));
}

void TVanterBasic::FillSwitchedCapTopologies() {
    if (InSettingsDialog || !TopoSwtSelect->Visible()) return;
    TopoTrnSelect->SetHeight(topo_list_height > 0 ? topo_list_height : TopoCirSelect->Height());
    // The content read from the list is a copy, so apply_list can clear the control without
    // affecting the result it is about to put in.
    apply_list(TopoSwtSelect, v::build_switched_cap(list_content(TopoSwtSelect), current_choice(), current_snapshot()));
}

void TVanterBasic::FillDigitalTopologies() {
    if (InSettingsDialog || !TopoDigSelect->Visible()) return;
    TopoTrnSelect->SetHeight(topo_list_height > 0 ? topo_list_height : TopoCirSelect->Height());
    // Like the other builders, this is handed the present choice and the snapshot side by side, so
    // it can tell what has changed since RecordListSnapshot last ran.
    apply_list(TopoDigSelect, v::build_digital(list_content(TopoDigSelect), current_choice(), current_snapshot()));
}
