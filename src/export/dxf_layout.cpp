#include "export/dxf_layout.h"

#include <string>
#include <vector>

#include "circuit/lines/layout_outline.h"
#include "circuit/lines/records.h"
#include "export/netlist_text.h"

namespace calvera::layout {

namespace {

// The outline in DXF: layout coordinates (x along the filter, y downwards, metres) written as
// (s x, -s y).
class dxf_sink final : public layout_outline_sink {
public:
    dxf_sink(std::string& out, double scale, std::string metal, std::string via)
        : out_(out), s_(scale), metal_(std::move(metal)), via_(std::move(via)) {}

    void polyline(const std::vector<dpoint>& points) override
    {
        out_ += netlist_text("0\nPOLYLINE\n8\n%s\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n1\n",
                             metal_.c_str());
        for (const dpoint& p : points)
            out_ += netlist_text("0\nVERTEX\n8\n%s\n10\n%.12g\n20\n%.12g\n30\n0.0\n", metal_.c_str(),
                                 s_ * p.x, -s_ * p.y);
        out_ += "0\nSEQEND\n";
    }

    void circle(double x, double y, double r) override
    {
        out_ += netlist_text("0\nCIRCLE\n8\n%s\n10\n%.12g\n20\n%.12g\n30\n0.0\n40\n%.12g\n",
                             via_.c_str(), s_ * x, -s_ * y, r * s_);
    }

private:
    std::string& out_;
    double s_;
    std::string metal_;
    std::string via_;
};

}  // namespace

double dxf_scale(int units)
{
    switch (units) {
    case 1: return 3.280839895013123;
    case 2: return 39.37007874015748;
    case 3: return 39370.07874015748;
    default: return 1.0;
    }
}

std::string write_dxf_layout(const transline& line)
{
    const std::string name = line.loss_text();
    const std::string metal = name + "_0";
    const std::string via = "VIA_" + name + "_GND_0";
    std::string out = "0\nSECTION\n2\nHEADER\n0\nENDSEC\n";
    out += netlist_text(
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nCONTINUOUS\n70\n64\n3\n"
        "Solid line\n72\n65\n73\n0\n40\n0.0\n0\nENDTAB\n0\nTABLE\n2\nLAYER\n70\n%4d\n",
        line.tsub.tsubtype > 3 ? 3 : 2);
    // The first layer entry is always opened: without it the table would hold a bare layer
    // name where a group code belongs, and no reader opens the file.
    out += "0\nLAYER\n2\n";
    if (layout_has_vias(line))
        out += netlist_text("%s\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nLAYER\n2\n", via.c_str());
    out += netlist_text("%s\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n", metal.c_str());
    out += "0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n";
    out += "0\nSECTION\n2\nENTITIES\n";
    dxf_sink sink(out, dxf_scale(line.param.Tunits), metal, via);
    write_layout_outline(line, sink);
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

}  // namespace calvera::layout
