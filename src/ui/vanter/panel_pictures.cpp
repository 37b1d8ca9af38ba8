// The panel's pictures: the topology sketches stacked beside the lists with their description
// memos (the four layout operations the update runs for the current implementation), and the
// artwork drawn into the picture images, onto the panel's buttons and into the help column.
//
// The artwork itself is the drawing layer's (paint/panel_art): each picture is a list of placed
// primitives drawn here once into its image's bitmap, on the button face colour that the images
// and buttons leave out.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "design/mode_flags.h"
#include "paint/panel_art/art.h"
#include "platform/forms.h"
#include "platform/canvas.h"
#include "platform/images.h"
#include "platform/raster_image.h"
#include "ui/vanter/vanter_panel.h"

namespace art = calvera::panel_art;

namespace {

// The rows of the four families, in the order the layout runs through them: the picture panel
// and the memos that go with it ("" none).
struct picture_row {
    const char* picture;
    const char* memo;
    const char* second_memo = "";
};

const picture_row digital_rows[] = {
    {"ImpInVar", "ImpInVar_Mem", "ImpInVarS_Mem"},
    {"ImpInVar_Mod", "ImpInVar_Mod_Mem", "ImpInVarS_Mod_Mem"},
    {"StepInVar_Mod", "StepInVar_Mod_Mem", "StepInVarS_Mod_Mem"},
    {"StepInVar", "StepInVar_Mem", "StepInVarS_Mem"},
    {"Bilinear", "Bilinear_Mem", "BilinearS_Mem"},
    {"MatchZ", "MatchZ_Mem", "MatchZS_Mem"},
    {"FIRapprox", "FIRapprox_Mem", "FIRapproxS_Mem"},
};

const picture_row active_rows[] = {
    {"Thomas1", "Thomas1_Mem"}, {"Thomas2", "Thomas2_Mem"},   {"Ackerberg", "Ackerberg_Mem"},
    {"Sallen", "Sallen_Mem"},   {"MFB", "MFB_Mem"},           {"LeapFrog", "LeapFrog_Mem"},
    {"Parallel", "Parallel_Mem"}, {"GICBiq", "GICBiq_Mem"},   {"GICLad", "GICLad_Mem"},
    {"ActBlank", "ActBlank_Mem"}, {"Sallen_Ellip", ""},       {"MFB_Ellip", ""},
    {"LeapFrog_Ellip", ""},
};

// Rows 26 to 29 (four of the six high-pass drawings with stop-band zeros) have no memo; rows 30
// and 31 carry the band-pass texts of "Minimum Segments" and "Minimum Stubs".
const picture_row distributed_rows[] = {
    {"LowButMinSeg", "LowButMinSeg_Mem"},
    {"LowButMinStub", "LowButMinStub_Mem"},
    {"LowButRadial", "LowButRadial_Mem"},
    {"LowButButterfly", "LowButButterfly_Mem"},
    {"LowButSpaced", "LowButSpaced_Mem"},
    {"LowButSplit", "LowButSplit_Mem"},
    {"LowButStepped", "LowButStepped_Mem"},
    {"HighButSpaced", "HighButSpaced_Mem"},
    {"HairpinOpen", "HairpinOpen_Mem"},
    {"InterdigitalTap", "InterdigitalTap_Mem"},
    {"InterdigitalWide", "InterdigitalWide_Mem"},
    {"ShuntStub", "ShuntStub_Mem"},
    {"ShuntStubEqu", "ShuntStubEqu_Mem"},
    {"ComblineTap", "ComblineTap_Mem"},
    {"ParaEdgeNotap", "ParaEdgeNotap_Mem"},
    {"ParaEdgeTap", "ParaEdgeTap_Mem"},
    {"StopNotchOpen", "StopNotchOpen_Mem"},
    {"StopNotchVia", "StopNotchVia_Mem"},
    {"StopStepped", "StopStepped_Mem"},
    {"StopStubs", "StopStubs_Mem"},
    {"LowEllipStepped", "LowEllipStepped_Mem"},
    {"LowEllipSteppedSplit", "LowEllipSteppedSplit_Mem"},
    {"LowEllipRad", "LowEllipRad_Mem"},
    {"LowEllipRadSplit", "LowEllipRadSplit_Mem"},
    {"LowEllipSpaced", "LowEllipSpaced_Mem"},
    {"LowEllipSingle", "LowEllipSingle_Mem"},
    {"HighEllipStepped", ""},
    {"HighEllipSteppedSplit", ""},
    {"HighEllipRad", ""},
    {"HighEllipRadSplit", ""},
    {"HighEllipSpaced", "LowPassMinSeg_Mem"},
    {"HighEllipSingle", "LowPassMinStub_Mem"},
    {"BpassEllipStepped", "BpassEllipStepped_Mem"},
    {"BpassEllipSingle", "BpassEllipSingle_Mem"},
    {"StopEllipStepped", "StopEllipStepped_Mem"},
    {"StopEllipStubs", "StopEllipStubs_Mem"},
    {"HighButMinSeg", "HighButMinSeg_Mem"},
    {"HighButMinStub", "HighButMinStub_Mem"},
    {"BstopButSpaced", "BstopButSpaced_Mem"},
    {"BstopEllipSpaced", "BstopEllipSpaced_Mem"},
    {"MiniPin", "MiniPin_Mem"},
    {"RingRes", "RingRes_Mem"},
    {"MiniPinEllip", "MiniPinEllip_Mem"},
    {"RingResEllip", "RingResEllip_Mem"},
};

// The lumped family runs its pictures first, then its memos.
const char* const lumped_layout_pictures[] = {
    "LowButMinInd",    "LowButMinCap",    "HighButMinInd",   "HighButMinCap",   "LowTrap",         "HighTrap",
    "PassButClass",    "PassNodeCap",     "PassZigZag",      "PassResoVertC",   "PassTubular",     "PassCross",
    "PassHiLo1",       "PassHiLo2",       "PassPara",        "StopButClass",    "LowEllipMinInd",  "LowEllipMinCap",
    "HighEllipMinInd", "HighEllipMinCap", "PassEquInd",      "PassEllipClass",  "StopEllipClass",  "PassResoTopC",
    "PassHiLo",        "SingleSource",    "SingleLoad",      "PassEllipEquInd", "PassEllipClass2", "StopEllipClass2",
};
const char* const lumped_layout_memos[] = {
    "LowButMinInd_Mem", "LowButMinCap_Mem", "TrapMemo",   "ClassMemo",        "EquIndMemo",
    "HiLo1Memo",        "HiLo2Memo",        "CopledMemo", "TubularMemo",      "NodeCapMemo",
    "ZigZagMemo",       "ParaMemo",         "CrossMemo",  "HiLoMemo",         "SingleSourceMemo",
    "SingleLoadMemo",   "EllipEquIndMemo",  "ClassEllipMemo", "ClassEllip2Memo",
};

}  // namespace

// ---- the two steps --------------------------------------------------------------------------

void TVanterBasic::picture_step(const char* picture) {
    auto* panel = dynamic_cast<TControl*>(FindComponent(picture));
    auto* image = dynamic_cast<TControl*>(FindComponent(std::string(picture) + "_Pan"));
    if (!panel || !image) return;
    panel->SetLeft(0);
    panel->SetTop(0);
    image->SetLeft(0);
    image->SetTop(0);
    panel->SetVisible(true);
    image->SetVisible(true);
}

void TVanterBasic::memo_step(const char* memo_name, TControl* host) {
    auto* memo = dynamic_cast<TMemo*>(FindComponent(memo_name));
    if (!memo || !host) return;
    memo->SetLeft(0);
    memo->SetTop(0);
    memo->SetWidth(host->Width());
    memo->SetHeight(host->Height());
    memo->SetParentColor(true);
    memo->SetVisible(true);
    memo->SetBorderStyle(bsNone);
    memo->Font()->SetStyle(fsBold);
}

// ---- the four families ----------------------------------------------------------------------

void TVanterBasic::LayoutLumpedPictures(TControl* host) {
    for (const char* picture : lumped_layout_pictures) picture_step(picture);
    for (const char* memo : lumped_layout_memos) memo_step(memo, host);
}

void TVanterBasic::LayoutDistributedPictures(TControl* host) {
    for (const picture_row& r : distributed_rows) {
        picture_step(r.picture);
        if (*r.memo) memo_step(r.memo, host);
    }
}

void TVanterBasic::LayoutActivePictures(TControl* host) {
    for (const picture_row& r : active_rows) {
        picture_step(r.picture);
        if (*r.memo) memo_step(r.memo, host);
    }
}

void TVanterBasic::LayoutDigitalPictures(TControl* host) {
    for (const picture_row& r : digital_rows) {
        picture_step(r.picture);
        memo_step(r.memo, host);
        memo_step(r.second_memo, host);
    }
}

void TVanterBasic::LayoutCurrentPictures() {
    // The first implementation set, in the order lumped, distributed, active, switched
    // capacitor, digital: its list, pictures and memos to the front, then its layout.
    struct family {
        bool on;
        TListBox* list;
        TPanel* pictures;
        TPanel* memos;
        void (TVanterBasic::*layout)(TControl*);
    };
    const family families[] = {
        {implementation.passive != 0, TopoCirSelect, CirDisplays, MemoCirPanel, &TVanterBasic::LayoutLumpedPictures},
        {implementation.transline != 0, TopoTrnSelect, TrnDisplays, MemoTrnPanel,
         &TVanterBasic::LayoutDistributedPictures},
        {implementation.active != 0, TopoActSelect, ActDisplays, MemoActPanel, &TVanterBasic::LayoutActivePictures},
        {implementation.switchcap != 0, TopoSwtSelect, DigDisplays, MemoSwtPanel,
         &TVanterBasic::LayoutDigitalPictures},
        {implementation.digital != 0, TopoDigSelect, DigDisplays, MemoDigPanel, &TVanterBasic::LayoutDigitalPictures},
    };
    for (const family& f : families) {
        if (!f.on) continue;
        f.list->BringToFront();
        f.pictures->BringToFront();
        f.memos->BringToFront();
        (this->*f.layout)(f.memos);
        return;
    }
}

// ---- the artwork ----------------------------------------------------------------------------

namespace {

// Device pixels per layout pixel of the primary screen (1 without a screen).
double screen_ratio() {
    TScreen* screen = Screen();
    if (!screen) return 1.0;
    for (int i = 0; i < screen->MonitorCount(); ++i)
        if (TMonitor* m = screen->Monitors(i); m && m->Primary()) return std::max(1.0, m->PixelRatio());
    return 1.0;
}

// The picture drawn into the bitmap at the screen's ratio, so that it stays sharp on a
// high-density screen and keeps its layout size.
void render_at(TBitmap& bitmap, const art::art_picture& picture, double ratio) {
    art::render_art(bitmap, art::scaled(picture, ratio), clBtnFace);
    bitmap.SetPixelRatio(ratio);
}

// Drawing the artwork, a few hundred pictures of thousands of strokes, was most of the time the
// panel took to build. A picture depends only on its name, its size and the screen's ratio, so
// on real pixels each is drawn once in the program's life and its pixels are shared after (Qt
// copies them only when a bitmap is drawn on). `draw` gives the picture (nullopt for none);
// `before` runs just before a picture reaches the bitmap. A recording surface is always drawn:
// its transcript is the calls.
template <class Draw, class Before>
bool render_once(TBitmap& bitmap, const std::string& name, int width, int height, double ratio, Draw draw,
                 Before before) {
    SurfaceFactory* pixels_from = surface_factory();
    if (pixels_from == nullptr) {
        const std::optional<art::art_picture> picture = draw();
        if (!picture) return false;
        before();
        render_at(bitmap, *picture, ratio);
        return true;
    }
    static std::map<std::tuple<SurfaceFactory*, std::string, int, int, double>, std::shared_ptr<ImageSurface>> done;
    const auto key = std::make_tuple(pixels_from, name, width, height, ratio);
    if (const auto found = done.find(key); found != done.end()) {
        if (!found->second) return false;
        before();
        bitmap.LoadFromSurface(*found->second);
        bitmap.SetPixelRatio(ratio);
        return true;
    }
    const std::optional<art::art_picture> picture = draw();
    if (!picture) {
        done.emplace(key, nullptr);
        return false;
    }
    before();
    render_at(bitmap, *picture, ratio);
    std::shared_ptr<ImageSurface> pixels = pixels_from->make_image(0, 0);
    pixels->assign(*bitmap.Surface());
    done.emplace(key, std::move(pixels));
    return true;
}

}  // namespace

void TVanterBasic::DrawArtwork() {
    const double ratio = screen_ratio();
    for (TPanel* host : {CirDisplays, TrnDisplays, ActDisplays, DigDisplays}) {
        for (int i = 0; i < host->ControlCount(); ++i) {
            TControl* panel = host->Controls(i);
            auto* image = dynamic_cast<TImage*>(FindComponent(panel->Name() + "_Pan"));
            if (!image) continue;
            panel->SetCaption("");
            image->SetCenter(true);
            image->SetTransparent(true);
            render_once(
                *image->Picture()->Bitmap(), "sketch " + panel->Name(), 0, 0, ratio,
                [&] { return art::panel_sketch(panel->Name()); }, [] {});
        }
    }
    for (const std::string& name : art::glyph_names()) {
        auto* button = dynamic_cast<TSpeedButton*>(FindComponent(name));
        if (!button) continue;
        const int width = button->Width();
        const int height = button->Height();
        if (render_once(
                *button->Glyph(), "glyph " + name, width, height, ratio,
                [&] { return art::button_glyph(name, width, height); }, [] {}))
            button->SetCaption("");
    }
    for (const std::string& name : art::help_picture_names()) {
        auto* image = dynamic_cast<TImage*>(FindComponent(name));
        if (!image) continue;
        render_once(
            *image->Picture()->Bitmap(), "help " + name, 0, 0, ratio, [&] { return art::help_picture(name); },
            [&] {
                image->SetCenter(true);
                // The logo's letters stand on the panel; the stills are framed pictures of their own.
                image->SetTransparent(name == "PellarinLogo");
            });
    }
}
