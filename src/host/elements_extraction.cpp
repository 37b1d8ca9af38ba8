// The electromagnetic-simulation kinds of element creation: the EM extraction block (50,
// "EXTRACT"), switched off when no simulator is chosen, and the layer stack-up (51, "STACKUP",
// named "SUBSTACK") that describes the filter's substrate to the host: the dielectric layers,
// the boundaries, six materials and their properties, the trace types and the default line
// type, layer and via settings. Both are recorded in the schematic, never run here.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "circuit/lines/line_controls.h"
#include "design/main_values.h"
#include "host/element_steps.h"
#include "host/export_state.h"
#include "numeric/guarded.h"

namespace calvera::host::detail {
namespace {

// The material name of a list item ("Alumina:   9.8" gives "Alumina"), as the piece
// ",\"<item>\"" cut at its first colon within its first 100 characters, or at most its first
// 99 characters. An index outside the list, or no list, gives no name.
bool material_piece(const TComboBox* list, long long index, std::string& piece) {
    if (list == nullptr || index < 0 || index >= list->Items()->Count()) return false;
    piece = ",\"" + list->Items()->Strings(static_cast<int>(index)) + "\"";
    const std::size_t colon = piece.find(':', 1);
    if (colon != std::string::npos && colon <= 99)
        piece.resize(colon);
    else
        piece.resize(std::min<std::size_t>(piece.size(), 99));
    return true;
}

// "MatName": the four fixed materials, the dielectric and the conductor. Indexes from a stored
// design are range-checked: one outside its list names the user's own material.
std::string material_names(const element_build& b) {
    std::string text = "{\"Air\",\"Perfect Conductor\",\"Approx Open\",\"Inf WG\"";
    std::string piece;
    const line_window_hooks& lists = line_controls();
    if (b.design.Ersel > 0 && material_piece(lists.ETVo_Select, b.design.Ersel, piece))
        text += piece;
    else
        text += ",\"User Material";
    text += "\"";
    if (b.v(10) > 0 && material_piece(lists.Strip_Resis_Select, nearest_whole(b.v(10)), piece))
        text += piece;
    else
        text += b.v(9) == 0 ? ",\"Lossless Conductor" : ",\"Lossy Conductor";
    return text + "\"}";
}

// The layer thicknesses by medium kind, top first, in the project's length unit; empty for a
// medium without layers.
std::string layer_thicknesses(const element_build& b, int medium) {
    const double unit = length_unit();
    const double h = b.v(3) / unit, h2 = b.v(5) / unit, s = b.v(4) / unit;
    // Above a microstrip, air up to half a wavelength at the graph's top frequency, kept
    // between one and fifty times the substrate.
    const auto air = [&](double base) {
        const double scale = maxf * unit;
        const double a = scale == 0 ? std::numeric_limits<double>::infinity() : 941825783.6544266 / scale;
        return static_cast<double>(maxd(static_cast<double>(mind(a, static_cast<double>(maxd(base, 50 * base)))),
                                        static_cast<double>(mind(base, 50 * base))));
    };
    switch (medium) {
        case 1: return c_format("{%.4G,%.4G}", h / 2, h / 2);
        case 2: return c_format("{%.4G,%.4G}", air(h), h);
        case 3:
        case 6: return c_format("{%.4G,%.4G}", h2, h);
        case 4: return c_format("{%.4G,%.4G,%.4G}", air(h + s), h, s);
        case 5: return c_format("{%.4G,%.4G,%.4G}", h2, h, s);
        default: return {};
    }
}

}  // namespace

void write_extraction_parameters(const element_build& b, element& e, parameters& ps) {
    set_number(ps, "Simulator", b.v(5) == 100.0 ? 0.0 : b.v(5));
    set_text(ps, "STACKUP", "\"SUBSTACK\"");
    set_text(ps, "EM_Doc", host_export.em_document_name);
    set_number(ps, "X_Cell_Size", b.v(2));
    set_number(ps, "Y_Cell_Size", b.v(3));
    if (b.v(6) > 0) set_number(ps, "X_Dimension", b.v(6));
    if (b.v(7) > 0) set_number(ps, "Y_Dimension", b.v(7));
    if (b.v(8) > 0) {
        const long long bits = nearest_whole(b.v(8));
        if (bits & 1) set_number(ps, "Union_Shapes", 1);
        if (bits & 2) set_number(ps, "PreProcess_Shapes", 1);
        if (bits & 8) set_number(ps, "Explicit_Ground", 1);
        if (bits & 16) set_number(ps, "Explicit_Ground", 2);
    }
    set_number(ps, "Extension", b.v(4));
    if (b.v(9) <= 0) e.set_enabled(false);
}

void write_stackup_parameters(const element_build& b, parameters& ps) {
    const int medium = static_cast<int>(nearest_whole(b.v(2)));
    const bool open_top = medium == 2 || medium == 4;
    const bool three_layers = medium == 4 || medium == 5;
    const std::string thicknesses = layer_thicknesses(b, medium);
    const double sigma = b.v(9) == 0 ? 1e15 : 58000000.0 / b.v(9);
    const std::string defaults = "{\"Default\"}";

    set_text(ps, "Name", "SUBSTACK");
    if (!thicknesses.empty()) {
        set_text(ps, "DieT", thicknesses);
        set_text(ps, "DieInd", medium == 1 || medium == 6 ? "{4,4}" : three_layers ? "{0,4,0}" : "{0,4}");
    }
    set_text(ps, "DScale", three_layers ? "{1,1,1}" : "{1,1}");
    set_text(ps, "GndInd", "{0,2}");
    set_text(ps, "GndCond", open_top ? "{2,5}" : "{5,5}");
    set_text(ps, "MatName", material_names(b));
    set_text(ps, "MatType", "{1,3,5,6,1,0}");
    set_text(ps, "Color", "{16711680,138445184,255,65280,117374976,138445184}");
    set_text(ps, "TrcName", "{\"Perfect Conductor\",\"Trace1\"}");
    set_text(ps, "TrcInd", "{1,0}");
    set_text(ps, "T", c_format("{1,%.4G}", b.v(8) / length_unit()));
    set_text(ps, "W", "40");
    set_text(ps, "MatInd", "{1,5}");
    set_text(ps, "TScale", three_layers ? "{1,1,1}" : "{1,1}");
    set_text(ps, "EtchAng", "{0,0}");
    set_text(ps, "Surf", "{0,0}");
    set_text(ps, "LTName", defaults);
    set_text(ps, "LayName", defaults);
    set_text(ps, "LayInd", "1");
    set_text(ps, "LtGInd", "-1");
    set_text(ps, "LtUInd", "-1");
    set_text(ps, "TrcInd", "1");
    set_text(ps, "TrcUInd", open_top ? "2" : "1");
    set_text(ps, "TrcGInd", "1");
    set_text(ps, "ViaCell", defaults);
    set_text(ps, "VPName", defaults);
    set_text(ps, "ViaLay", "{0}");
    set_text(ps, "VProp", "\"\"");
    const std::string er = c_format("{1,1,1,1,%.4G,1}", b.v(6));
    for (const char* name : {"ErZ", "ErX", "ErY"}) set_text(ps, name, er);
    for (const char* name : {"UrZ", "UrX", "UrY"}) set_text(ps, name, "{1,1,1,1,1,1}");
    const std::string conductivity = c_format("{0,1.e20,0,0,0,%.4G}", sigma);
    for (const char* name : {"SigmaZ", "SigmaX", "SigmaY"}) set_text(ps, name, conductivity);
    const std::string loss = c_format("{0,0,0,0,%.4G,0}", b.v(7));
    for (const char* name : {"TanDZ", "TanDX", "TanDY"}) set_text(ps, name, loss);
    for (const char* name : {"TanMZ", "TanMX", "TanMY", "ResF", "React"}) set_text(ps, name, "{0,0,0,0,0,0}");
    for (const char* name : {"ErZEQ", "ErXEQ", "ErYEQ", "UrZEQ", "UrXEQ", "UrYEQ", "TanDZEQ", "TanDXEQ", "TanDYEQ",
                             "TanMZEQ", "TanMXEQ", "TanMYEQ"})
        set_text(ps, name, "{\"\",\"\",\"\",\"\",\"\",\"\"}");
    set_text(ps, "ResSq", "{0,0,377,0,0,0}");
    set_text(ps, "LpfName", defaults);
    set_text(ps, "emMapName", "{\"PellarinExtract\"}");
}

}  // namespace calvera::host::detail
