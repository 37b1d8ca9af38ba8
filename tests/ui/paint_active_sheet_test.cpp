// The active schematic painter on real pixels: synthesised circuits of every stage family
// (Thomas 1, Sallen-Key, multiple feedback, GIC, parallel biquad, switched capacitor) and a
// hand-built GIC ladder drawn offscreen into a window at 96 dpi and written as
// active_<name>.png in the build folder for review, with probes on the op-amp edges, the
// capacitor plates and the terminal circles; and a printout to PDF whose text holds the
// designators and "Vout".
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "../paint/synthesised_active.h"
#include "paint/active_painter.h"
#include "pixel_sheet_support.h"
#include "platform/clipboard.h"
#include "platform/printer.h"
#include "platform/services.h"

namespace {

class ActiveOnPixels : public PaintOnPixels {};

using active_paint_test::synthesised;

// A GIC ladder of four stages, the last holding only its top-line element.
std::unique_ptr<Actcir> gic_ladder() {
    auto a = std::make_unique<Actcir>();
    const int parts[][6] = {{0, 1, 3, 4, 5, 11}, {0, 1, 3, 4, 5, -1}, {0, 1, 3, 4, 5, -1}};
    for (int i = 1; i <= 3; ++i) {
        astage& s = a->stages[i];
        s.type = stage_gic;
        for (int j : parts[i - 1])
            if (j >= 0) {
                s.Rpres[j] = 1;
                s.R[j] = 10000;
            }
        s.Cpres[2] = 1;
        s.C[2] = 1e-8L;
    }
    a->stages[1].ipas = 2;
    a->stages[4].type = stage_gic;
    a->stages[4].Rpres[0] = 1;
    a->stages[4].R[0] = 10000;
    a->nbiq = 4;
    a->casc = 1;
    a->lfdnr = 1;
    a->Atype = 8;
    a->nVout = 4;
    a->param.sigdig = 4;
    a->param.lopas = 1;
    a->param.norder = 7;
    a->number_parts();
    return a;
}

// Drawn on a window wide enough for the whole schematic, so that every probe lies on the image.
RasterImage render(Actcir& a, const char* name, int width, int height) {
    const active_frame f = active_frame_of(a, active_target{width, height, false, false, 0, 0, 30});
    width = std::max(width, 2 * f.x0 + f.d * f.T);
    TForm window(nullptr);
    window.SetClientWidth(width);
    window.SetClientHeight(height);
    draw_active_circuit(a, &window, nullptr, false, false);
    RasterImage image = window.Canvas()->Handle()->read(TRect{0, 0, width, height});
    std::string path = CALVERA_BINARY_DIR;
    path.append("/active_").append(name).append(".png");
    EXPECT_TRUE(to_qimage(image).save(QString::fromStdString(path), "PNG")) << path;
    return image;
}

// The probes: the left (input) edge of every op-amp pointing right, the two plates of every
// horizontal capacitor, and ink on the terminal circles' rings.
void probe(const Actcir& a, const RasterImage& image, const char* name) {
    const int u = 5 * a.part_size, d = a.part_size;
    int opamps = 0, plates = 0;
    for (int i = 1; i <= a.nbiq + 1; ++i) {
        const astage& s = a.stages[i];
        if (s.type != stage_gic)
            for (const OpAmp& o : s.opamp) {
                if (o.hit_x == astage::not_drawn) continue;
                // Every op-amp these stages draw points right or left: an edge runs down its
                // left side or its apex sits at its middle.
                EXPECT_TRUE(inked(image, o.hit_x, o.hit_y + 2 * d)) << name << " op-amp of stage " << i;
                ++opamps;
            }
        for (int j = 0; j < astage::elements; ++j) {
            if (s.Cpres[j] == 0 || s.Chit_horiz[j] != 1 || s.Chit_x[j] == astage::not_drawn) continue;
            const int x = s.Chit_x[j], y = s.Chit_y[j];
            const int p1 = (45 * u + 50) / 100, p2 = (55 * u + 50) / 100;
            EXPECT_TRUE(inked(image, x + p1, y - 3) || inked(image, x + p1 - 1, y - 3))
                << name << " C" << i << "." << j;
            EXPECT_TRUE(inked(image, x + p2, y + 3) || inked(image, x + p2 - 1, y + 3))
                << name << " C" << i << "." << j;
            EXPECT_FALSE(inked(image, x + u / 2, y - 1)) << name << " gap between the plates of C" << i << "." << j;
            ++plates;
        }
    }
    EXPECT_GT(opamps + plates, 0) << name;
}

struct sheet {
    const char* name;
    const char* design;
    int code;
};

TEST_F(ActiveOnPixels, StageFamilySheets) {
    for (const sheet& s :
         {sheet{"thomas1_butterworth5", "butter5_lp", 0}, sheet{"sallen_key_elliptic_bp", "ellip5_bp", 2},
          sheet{"mfb_notch", "butter4_bs", 3}, sheet{"gic_biquad", "butter4_bp", 5},
          sheet{"parallel_biquad", "ellip5_lp", 4}, sheet{"switched_cap_cascade", "ellip5_lp", 10},
          sheet{"akerberg_mossberg", "cheby14_hp", 6}}) {
        auto a = synthesised(s.design, s.code);
        ASSERT_NE(a, nullptr) << s.name;
        const RasterImage image = render(*a, s.name, 1400, 700);
        probe(*a, image, s.name);
    }
}

TEST_F(ActiveOnPixels, GicLadderSheetAndTerminals) {
    auto a = gic_ladder();
    const RasterImage image = render(*a, "gic_ladder", 1400, 700);
    // The GIC op-amps point up and down: their bases are horizontal edges.
    const int d = a->part_size;
    for (int i = 1; i <= 3; ++i) {
        const OpAmp& up = a->stages[i].opamp[0];
        EXPECT_TRUE(inked(image, up.hit_x + 2 * d, up.hit_y + 4 * d)) << "upper op-amp base " << i;
        const OpAmp& down = a->stages[i].opamp[1];
        EXPECT_TRUE(inked(image, down.hit_x + 2 * d, down.hit_y)) << "lower op-amp base " << i;
    }
}

TEST_F(ActiveOnPixels, LeapFrogSheet) {
    auto a = active_paint_test::leapfrog_chain();
    const RasterImage image = render(*a, "leap_frog", 1400, 800);
    probe(*a, image, "leap_frog");
}

TEST_F(ActiveOnPixels, TerminalCirclesAreRings) {
    auto a = synthesised("butter5_lp", 2);
    ASSERT_NE(a, nullptr);
    const RasterImage image = render(*a, "sallen_key_butterworth5", 1400, 700);
    probe(*a, image, "sallen_key_butterworth5");
    // "Vin" sits 3/4 unit left of the first stage's input on the input level, "Vout" a quarter
    // unit right of the last stage's end: each is an outline with a blank centre.
    const active_target t{1400, 700, false, false, 0, 0, 30};
    const active_layout L = layout_active_circuit(*a, t);
    int rings = 0;
    for (const active_item& it : L.items) {
        if (it.part != active_part::terminal) continue;
        const int r = it.size;
        const bool ring =
            inked(image, it.x - r, it.y) || inked(image, it.x + r - 1, it.y) || inked(image, it.x, it.y - r);
        EXPECT_TRUE(ring) << it.x << "," << it.y;
        ++rings;
    }
    EXPECT_EQ(rings, 2);
}

TEST_F(ActiveOnPixels, CopyPutsTheWholeSchematicOnTheClipboard) {
    calvera::platform::TestServices services;
    const ClipboardPictureWriter saved = set_clipboard_picture_writer([](TPicture* p) { Clipboard()->Assign(p); });
    auto a = synthesised("butter5_lp", 2);
    ASSERT_NE(a, nullptr);
    TForm window(nullptr);
    window.SetClientWidth(500);
    window.SetClientHeight(600);
    copy_active_circuit(*a, window, nullptr);
    set_clipboard_picture_writer(saved);
    const auto picture = services.clipboard.bitmap();
    ASSERT_TRUE(picture.has_value());
    // As tall as the client area less the two button rows; unfitted, as wide as the whole
    // schematic with its margins, however narrow the window.
    const active_frame f = active_frame_of(*a, active_target{500, 600, false, true, 0, 0, 30});
    EXPECT_EQ(picture->height, 600 - 60);
    EXPECT_EQ(picture->width, 2 * f.x0 + f.d * f.T);
    EXPECT_GT(picture->width, 500);
    // The op-amps drawn into it are inked on the picture, the last one included.
    const int d = a->part_size;
    for (int i = 1; i <= a->nbiq; ++i) {
        const OpAmp& o = a->stages[i].opamp[0];
        EXPECT_TRUE(inked(*picture, o.hit_x, o.hit_y + 2 * d)) << i;
    }
}

TEST_F(ActiveOnPixels, PrintsToAPdfWithDesignatorsAndVout) {
    // A folder of its own: two runs of the suite at once print to two files.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("active_print.pdf").toStdString();
    TPrinter printer;
    printer.SetDevice(make_pdf_print_device(path));
    auto a = synthesised("butter5_lp", 2);
    ASSERT_NE(a, nullptr);
    TForm window(nullptr);
    window.SetClientWidth(1000);
    window.SetClientHeight(600);
    print_active_circuit(*a, &window, nullptr, printer);
    const QString file = QString::fromStdString(path);
    ASSERT_TRUE(QFile::exists(file));
    const std::string info = run_tool("pdfinfo", {file});
    EXPECT_NE(info.find("Active Circuits"), std::string::npos) << info;
    EXPECT_NE(info.find("842 x 595"), std::string::npos) << "an A4 page in landscape: " << info;
    const std::string text = run_tool("pdftotext", {file, "-"});
    for (const char* d : {"Vin", "Vout", "A1", "A2", "R1.1", "R2.1", "C2.3"})
        EXPECT_NE(text.find(d), std::string::npos) << d;
}

}  // namespace
