#include "vanter/panel_layout.h"

#include "vanter/active_view.h"

namespace calvera::vanter {

layout_result panel_layout(const layout_inputs& in) {
    layout_result out;
    std::map<std::string, box> g = in.design;  // geometry as the pass goes on
    auto at = [&](const std::string& name) -> box& {
        box& b = g[name];
        return b;
    };
    auto place = [&](const std::string& name, int left, int top) {
        box& b = at(name);
        b.left = left;
        b.top = top;
        out.places[name] = b;
    };
    auto size = [&](const std::string& name, int width, int height) {
        box& b = at(name);
        b.width = width;
        b.height = height;
        out.places[name] = b;
    };
    auto show = [&](const std::string& name, bool on) { out.visible[name] = on; };

    out.topo_list_height = at("TopoCirSelect").height;

    // The two view areas: every view frame is one result window high and 86 % of one wide.
    const box view = view_frame_size(in.result_window_width, in.result_window_height);
    for (const char* f : view_frames) size(f, view.width, view.height);
    place("CirFrame", 16, in.result_window_height * 3 / 5);
    const box cir = at("CirFrame");
    for (const char* f : {"TrnFrame", "ActFrame", "DigFrame"}) place(f, cir.left, cir.top);
    place("FreqFrame", 2 * cir.left + cir.width, cir.top);
    const box freq = at("FreqFrame");

    // The graph-range row above the right view area.
    place("ViewGroup", freq.left, freq.top - at("ViewGroup").height - 5);
    place("LinFreq", at("ViewGroup").right() + 5, at("ViewGroup").top);
    place("AutoFreq", at("LinFreq").right() + 5, at("LinFreq").top);
    place("OptionsFreq", at("AutoFreq").right() - at("OptionsFreq").width,
          at("AutoFreq").bottom() - at("OptionsFreq").height);
    place("Minf", at("AutoFreq").right() + 5, at("AutoFreq").top);
    size("Minf", at("Minf").width, in.edit_height - 1);
    place("Maxf", at("Minf").right() + 5, at("AutoFreq").top);
    size("Maxf", at("Maxf").width, in.edit_height - 1);
    place("Minftxt", at("Minf").left, at("Minf").top - at("Minftxt").height - 2);
    place("Maxftxt", at("Maxf").left, at("Maxf").top - at("Maxftxt").height - 2);
    place("ApplyFreq", at("Maxf").right() + 5, at("Maxf").top);

    // The panel's own size.
    out.height = in.in_settings_dialog ? in.dialog_ideal_bottom : freq.bottom() + cir.left;
    out.width = freq.right() + cir.left;

    // Title at the top right.
    place("TM", freq.right() - at("TM").width, at("TM").top);
    place("VanterLabel", freq.right() - at("VanterLabel").width - at("TM").width, at("VanterLabel").top);
    place("AdvLabel", at("VanterLabel").right() - at("AdvLabel").width, at("AdvLabel").top);

    // Implementation buttons, chained inside their panel.
    int left = 2;
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        const char* b = implementation_buttons[i];
        place(b, left, at(b).top);
        if (in.implementation_buttons[i]) {
            left += at(b).width + 2;
            any = true;
        }
    }
    show("ImpPanel", any);
    size("ImpPanel", at("BaseDigital").right() + at("BaseLumped").left, at("ImpPanel").height);

    // The class editors on one spot right of the general editor, with its widths.
    const box req = at("Requirements");
    for (const char* e : class_editors) {
        size(e, req.width, at(e).height);
        place(e, req.right() + 10, req.top);
    }

    // The topology lists on one spot, the options under them.
    place("TopoCirSelect", at("LowPassRequire").right() + 10, at("LowPassRequire").top);
    const box list = at("TopoCirSelect");
    for (const char* l : topology_lists) place(l, list.left, list.top);
    place("Anofirst", at("TopoActSelect").left, at("TopoActSelect").bottom() + 5);
    place("SwParallel", at("Anofirst").left, at("Anofirst").top);
    place("FIRtaps", at("Anofirst").left, at("Anofirst").top);
    size("FIRtaps", at("FIRtaps").width, in.edit_height - 1);
    // The spin bar sits at the edit's right edge, as high and half as wide as the edit is high.
    place("FIRtapsTab", at("FIRtaps").right(), at("FIRtaps").top);
    size("FIRtapsTab", at("FIRtaps").height / 2, at("FIRtaps").height);
    place("FIRtapstxt", at("FIRtapsTab").right() + 10, at("FIRtaps").top);
    place("TopoSelecttxt", list.left, list.top - at("TopoSelecttxt").height - 2);
    show("TopoSelecttxt", !in.in_settings_dialog);

    // Pictures and descriptions.
    place("CirDisplays", list.right() + 10, list.top);
    size("CirDisplays", at("LowButMinInd").width, at("LowButMinInd").height);
    place("FilTopo", list.right() + 10, list.top - at("FilTopo").height - 2);
    const box pictures = at("CirDisplays");
    for (const char* p : {"TrnDisplays", "ActDisplays", "DigDisplays"}) {
        place(p, pictures.left, pictures.top);
        size(p, pictures.width, pictures.height);
    }
    const int memo_left = pictures.right() + 10;
    for (const char* m : {"MemoCirPanel", "MemoTrnPanel", "MemoActPanel", "MemoSwtPanel", "MemoDigPanel"}) {
        place(m, memo_left, list.top);
        size(m, freq.right() - memo_left, at("Minftxt").top - list.top - 2);
    }

    // The implementation panel after the tool bar, its caption centred under it.
    const box tools = at("ToolsBasic");
    place("ImpPanel", tools.right() + tools.height, at("ImpPanel").top);
    const box imp = at("ImpPanel");
    show("ImpPaneltxt", any);
    place("ImpPaneltxt", imp.left + (imp.width - at("ImpPaneltxt").width) / 2, imp.bottom() + 2);

    // The substrate button and its two-line caption.
    place("SetSub", imp.right() + at("BaseDistrib").width / 3, at("SetSub").top);
    place("SetSubtxt", at("SetSub").right() + 5, at("SetSub").top);
    place("SetSubtxt2", at("SetSubtxt").left, at("SetSubtxt").bottom() + 2);

    // Order controls under the class editors.
    const box bp = at("BandPassRequire");
    place("ForceOrder", bp.left, bp.bottom() + at("ForceOrder").height * 3 / 2);
    place("BasOrdtxt", at("ForceOrder").left, at("ForceOrder").top - at("ForceOrder").height);
    place("BasOrd", at("BasOrdtxt").right() + 2, at("BasOrdtxt").top - 2);
    size("BasOrd", at("BasOrd").width, in.edit_height - 1);
    for (const char* c : {"BasOrd", "BasOrdtxt", "BasOrdTab"}) show(c, in.force_order_on);

    // "Optimize" under the tool bar, half the Update button's height left of it.
    place("ETOptimize", at("Update").left - at("Update").height / 2,
          at("HiLoPassPanel").top + at("HiLoPassPanel").height * 5 / 3);

    show("FreqFrame", false);

    // Links and videos, stacked upward from the bottom-left corner of the right view area.
    place("PellarinLogo", freq.left, cir.bottom() - at("PellarinLogo").height);
    place("PellarinLink", at("PellarinLogo").right() + 30, cir.bottom() - at("PellarinLink").height);
    place("Tutorial", at("PellarinLogo").left, at("PellarinLogo").top - at("Tutorial").height - 10);
    place("VideoImage", at("Tutorial").left, at("Tutorial").top - at("VideoImage").height - 10);
    place("VideoPlint", at("Tutorial").left, at("VideoImage").top - at("VideoPlint").height - 10);
    place("HairSon", at("Tutorial").left, at("VideoPlint").top - at("HairSon").height - 10);
    place("SonnetLink", at("VideoImage").right() + 10, at("VideoImage").bottom() - at("SonnetLink").height);
    place("TavikLink2", at("SonnetLink").left, at("SonnetLink").top - at("SonnetLink").height);
    place("Video", at("SonnetLink").left, at("VideoImage").top);
    place("TavikLink", at("SonnetLink").left, at("VideoPlint").bottom() - at("TavikLink").height);
    place("VideoPlintLink", at("SonnetLink").left, at("VideoPlint").top);
    place("SonnetLink2", at("SonnetLink").left, at("HairSon").bottom() - at("SonnetLink2").height);
    place("HairSonLink", at("SonnetLink").left, at("HairSon").top);
    for (const char* c : {"PellarinLogo", "Video", "VideoPlintLink", "HairSonLink", "Tutorial", "VideoImage",
                          "VideoPlint", "HairSon", "SonnetLink2", "SonnetLink", "TavikLink", "TavikLink2",
                          "PellarinLink"})
        show(c, true);
    return out;
}

}  // namespace calvera::vanter
