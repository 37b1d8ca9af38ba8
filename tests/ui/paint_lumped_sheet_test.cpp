// The lumped schematic painter on real pixels: three ladders (Butterworth 5, a lossy band-stop
// ladder of compound tanks, a balanced ladder with a compensation network) drawn offscreen into
// a window and written as lumped_<name>.png in the build folder for review, with probes on the
// rails and the capacitor plates that the walk placed; and a printout to PDF whose text holds
// the designators and values.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>

#include "numeric/number_text.h"
#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "paint/lumped_painter.h"
#include "platform/images.h"
#include "pixel_sheet_support.h"
#include "platform/printer.h"
#include "platform/qt_canvas.h"
#include "synth/ladder_fixtures.h"

// This file's own names, apart from those of the other tests compiled with it.
namespace paint_lumped_sheet_test_file {

namespace {

using namespace synth_test;

class LumpedOnPixels : public PaintOnPixels {};

// Every fourth pixel of a horizontal run is inked.
void expect_run(const RasterImage& image, int x1, int x2, int y, const char* what) {
    for (int x = x1; x < x2; x += 4) EXPECT_TRUE(inked(image, x, y)) << what << " at " << x << "," << y;
}

circuit numbered(circuit c) {
    c.sigdig = 4;
    c.param.lopas = 1;
    c.param.itype = 2;
    c.param.norder = 5;
    c.param.sigdig = 4;
    c.number_parts();
    std::strcpy(c.timestamp, "17-Dec-2026 12:00");
    return c;
}

circuit butterworth5() { return numbered(build({"Butterworth5", butterworth_g(5)})); }

circuit tanks() {
    return numbered(build({"Chebyshev5BandStopLossy", chebyshev_g(5, 0.2L), form::bandstop_tanks, 60, false, 0.2L}));
}

circuit balanced_with_network() {
    circuit c = build({"Butterworth5", butterworth_g(5)});
    c.cbal = 1;
    c.brg = c.rg;
    for (int i : {2, 4}) {
        c.lbal[i] = 1;
        c.bsiz[i] = c.siz[i];
    }
    c.lres = 1;
    c.ampcomp.lacomp = 1;
    c.ampcomp.shunteq[0] = 2e-5L;
    c.ampcomp.shunteq[2] = 5e-8L;
    c.ampcomp.shunteq[24] = 1e6L;
    c.ampcomp.shunteq[26] = 50;
    return numbered(c);
}

RasterImage render(circuit& c, const char* name, int width, int height) {
    TForm window(nullptr);
    window.SetClientWidth(width);
    window.SetClientHeight(height);
    draw_lumped_circuit(c, c, &window, nullptr, false, false, nullptr);
    RasterImage image = window.Canvas()->Handle()->read(TRect{0, 0, width, height});
    std::string path = CALVERA_BINARY_DIR;
    path.append("/lumped_").append(name).append(".png");
    EXPECT_TRUE(to_qimage(image).save(QString::fromStdString(path), "PNG")) << path;
    return image;
}

TEST_F(LumpedOnPixels, Butterworth5RailsAndPlates) {
    circuit c = butterworth5();
    const RasterImage image = render(c, "butterworth5", 900, 600);
    const int u = c.draw_unit;
    ASSERT_EQ(u, 70);
    const int y0 = c.iy[1];
    // The bottom rail runs from the source to the load.
    expect_run(image, c.ix[1] - u, c.load_x, y0 + u, "bottom rail");
    // Each shunt capacitor's two plates, at 0.45 u and 0.55 u below the rail.
    for (int i : {1, 3, 5}) {
        expect_run(image, c.ix[i] - u / 8 + 1, c.ix[i] + u / 8, y0 + 31, "upper plate");
        expect_run(image, c.ix[i] - u / 8 + 1, c.ix[i] + u / 8, y0 + 38, "lower plate");
        EXPECT_FALSE(inked(image, c.ix[i] - u / 4, y0 + 35)) << "nothing between the plates' ends";
    }
    // The leads of the series inductors reach the rail on both sides of the coil.
    for (int i : {2, 4}) {
        expect_run(image, c.ix[i], c.ix[i] + u / 5, y0, "inductor lead");
        expect_run(image, c.ix[i] + 4 * u / 5 + 1, c.ix[i] + u, y0, "inductor lead");
    }
}

TEST_F(LumpedOnPixels, TankLadderRailsAndBranches) {
    circuit c = tanks();
    const RasterImage image = render(c, "tanks", 1100, 650);
    const int u = c.draw_unit, t = u / 10;
    const int y0 = c.iy[1];
    // Series tanks: the bars at 3t and 17t and the capacitor plates of the lower branch.
    for (int i : {2, 4}) {
        for (int y = y0 - 3 * t; y < y0 + 3 * t; y += 3) {
            EXPECT_TRUE(inked(image, c.ix[i] + 3 * t, y)) << i;
            EXPECT_TRUE(inked(image, c.ix[i] + 17 * t, y)) << i;
        }
        const int plate = c.ix[i] + 5 * t + 31;
        for (int y = y0 + 3 * t - 6; y <= y0 + 3 * t + 6; y += 3) EXPECT_TRUE(inked(image, plate, y)) << i;
    }
    // The bottom rail of the two-row ladder.
    expect_run(image, c.ix[1], c.load_x, y0 + 2 * u, "bottom rail");
}

TEST_F(LumpedOnPixels, BalancedLadderWithNetworkTwinsAndRails) {
    circuit c = balanced_with_network();
    const RasterImage image = render(c, "balanced", 1100, 650);
    const int u = c.draw_unit;
    const int y0 = c.iy[1];
    // The twins of the series inductors lie in the bottom rail, two units down.
    for (int i : {2, 4}) {
        expect_run(image, c.ix[i], c.ix[i] + u / 5, y0 + 2 * u, "twin lead");
        expect_run(image, c.ix[i] + 4 * u / 5 + 1, c.ix[i] + u, y0 + 2 * u, "twin lead");
    }
    // Network A's capacitor plates.
    const int xc = c.ampcomp.anchor_x[anchor_a_c1], yc = c.ampcomp.anchor_y[anchor_a_c1];
    expect_run(image, xc - u / 8 + 1, xc + u / 8, yc + 31, "network plate");
}

TEST_F(LumpedOnPixels, TerminationTablesFrameTheirRows) {
    circuit c = butterworth5();
    c.lzmode = 1;
    c.ntab = c.ntabzs = c.ntabzl = 3;
    c.param.zcart = 1;
    for (int j = 0; j <= 3; ++j) {
        c.zomega[j] = 2e5L * (j + 1);
        c.zs[j] = complexl(50, 5 * j);
        c.zin[j] = complexl(47, -3 * j);
        c.zl[j] = complexl(52, 2 * j);
    }
    const RasterImage image = render(c, "tables", 1200, 650);
    const int u = c.draw_unit;
    const int x0 = c.ix[1] - 4 * u;  // the ladder starts three units right of the table, the shunt one further
    const int T = std::max(90, c.iy[1] - 3 * u / 4);
    expect_run(image, x0 + u / 10, x0 + 3 * u, T - u / 10, "source table frame");
    // The load table's frame starts where the rails end.
    expect_run(image, c.load_x, c.load_x + 5 * u / 4, T - u / 10, "load table frame");
}

TEST_F(LumpedOnPixels, PrintsToAPdfWithDesignatorsAndValues) {
    // A folder of its own: two runs of the suite at once print to two files.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("lumped_print.pdf").toStdString();
    TPrinter printer;
    printer.SetDevice(make_pdf_print_device(path));
    circuit c = butterworth5();
    TForm window(nullptr);
    window.SetClientWidth(900);
    window.SetClientHeight(600);
    print_lumped_circuit(c, c, &window, nullptr, nullptr, printer);
    const QString file = QString::fromStdString(path);
    ASSERT_TRUE(QFile::exists(file));
    const std::string info = run_tool("pdfinfo", {file});
    EXPECT_NE(info.find("Filter Lumped Circuit"), std::string::npos) << info;
    const std::string text = run_tool("pdftotext", {file, "-"});
    for (const char* d : {"R0", "C1", "L2", "C3", "L4", "C5"}) EXPECT_NE(text.find(d), std::string::npos) << d;
    EXPECT_NE(text.find(format_value(c.siz[2], 4, true, "H")), std::string::npos) << text;
}

}  // namespace

}  // namespace paint_lumped_sheet_test_file
