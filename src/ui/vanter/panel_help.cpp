// The panel's help column: three videos, the port-tuning tutorial and the web links. The videos
// and the tutorial are opened from where the program installs them, with the programs the
// desktop registers for their types; a file that is not installed is named in a notice. The web
// labels and the logo open their home pages in the browser. None of them changes the design,
// and they act alike on the main window's panel and on the settings dialog's.
#include "ui/vanter/panel_help.h"

#include "platform/controls_font.h"
#include "platform/shell_open.h"
#include "ui/dialogs/about_page.h"
#include "ui/control_helpers.h"
#include "ui/dialogs/help_files.h"
#include "ui/host_export/orvex_page.h"
#include "ui/vanter/vanter_panel.h"

namespace calvera::ui {

std::string vanter_maker_page = maker_web_address;
std::string vanter_sonnet_page = sonnet_maker_address;
std::string vanter_tavik_page = "https://www.tavik.example/";

std::string address_without_scheme(std::string_view address) {
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
    while (!address.empty() && address.back() == '/') address.remove_suffix(1);
    return std::string(address);
}

}  // namespace calvera::ui

namespace {

using namespace calvera::ui;

constexpr const char* port_tuning_video = "Port_Tune_Video.wmv";
constexpr const char* optimisation_video = "Vanter_Zentrix.wmv";
constexpr const char* hairpin_video = "Sonnet Hairpin.wmv";

// A link's look: the hand pointer over an underlined bold text.
void link_look(TControl* c, TFont* font) {
    c->SetCursor(crHandPoint);
    font->SetStyle(fsBold | fsUnderline);
}

// A web label: its address without the scheme as caption and hint, in the 19-pixel link font.
void web_label(TLabel* label, const std::string& address) {
    label->SetCaption(address_without_scheme(address));
    label->SetHint(address_without_scheme(address));
    link_look(label, label->Font());
    label->Font()->SetName("MS Sans Serif");
    label->Font()->SetHeight(-19);
}

// A two-line caption under a video: read-only, without a border, on its parent's colour.
void video_caption(TMemo* memo, const char* first, const char* second, const char* hint) {
    memo->Lines()->Clear();
    memo->Lines()->Add(first);
    memo->Lines()->Add(second);
    memo->SetReadOnly(true);
    memo->SetBorderStyle(bsNone);
    memo->SetParentColor(true);
    memo->SetTabStop(false);
    memo->SetHint(hint);
    link_look(memo, memo->Font());
}

void picture_link(TImage* image, const std::string& hint) {
    image->SetHint(hint);
    image->SetCursor(crHandPoint);
}

}  // namespace

void TVanterBasic::BindHelpColumn() {
    auto find = [this](const char* name) { return FindComponent(name); };
    auto* video_image = dynamic_cast<TImage*>(find("VideoImage"));
    auto* video = dynamic_cast<TMemo*>(find("Video"));
    auto* video_plint = dynamic_cast<TImage*>(find("VideoPlint"));
    auto* video_plint_link = dynamic_cast<TMemo*>(find("VideoPlintLink"));
    auto* hair_son = dynamic_cast<TImage*>(find("HairSon"));
    auto* hair_son_link = dynamic_cast<TMemo*>(find("HairSonLink"));
    auto* tutorial = dynamic_cast<TLabel*>(find("Tutorial"));
    auto* logo = dynamic_cast<TImage*>(find("PellarinLogo"));
    auto* pellarin_link = dynamic_cast<TLabel*>(find("PellarinLink"));
    auto* sonnet_link = dynamic_cast<TLabel*>(find("SonnetLink"));
    auto* sonnet_link2 = dynamic_cast<TLabel*>(find("SonnetLink2"));
    auto* tavik_link = dynamic_cast<TLabel*>(find("TavikLink"));
    auto* tavik_link2 = dynamic_cast<TLabel*>(find("TavikLink2"));

    picture_link(video_image, "View Sonnet/Tavik EM Port Tuning Video");
    video_caption(video, "Watch the Pellarin/Sonnet/Tavik", "EM Port Tuning Video",
                  "View Sonnet/Tavik EM Port Tuning Video");
    picture_link(video_plint, "View Vanter/Zentrix Video");
    video_caption(video_plint_link, "Watch EM Optimization", "With Vanter/Zentrix", "View the Vanter/Zentrix Video");
    picture_link(hair_son, "View Hairpin EM Analysis with Sonnet");
    video_caption(hair_son_link, "Watch the Hairpin", "EM Analysis with Sonnet", "View Hairpin EM Analysis with Sonnet");
    hair_son_link->Font()->SetName("Tahoma");
    hair_son_link->Font()->SetHeight(-16);
    tutorial->SetCaption("View the Pellarin/Sonnet/Tavik EM Port Tuning Tutorial");
    tutorial->SetHint("PDF  Port Tuning Tutorial");
    link_look(tutorial, tutorial->Font());
    picture_link(logo, address_without_scheme(vanter_maker_page));
    web_label(pellarin_link, vanter_maker_page);
    web_label(sonnet_link, vanter_sonnet_page);
    web_label(tavik_link, vanter_tavik_page);
    for (TLabel* second : {sonnet_link2, tavik_link2}) {
        web_label(second, second == sonnet_link2 ? vanter_sonnet_page : vanter_tavik_page);
        second->Font()->SetColor(clYellow);
        second->SetTransparent(false);
    }

    video_image->OnClick = bind_event(this, &TVanterBasic::VideoImageClick);
    video->OnClick = bind_event(this, &TVanterBasic::VideoClick);
    video_plint->OnClick = bind_event(this, &TVanterBasic::VideoPlintClick);
    video_plint_link->OnClick = bind_event(this, &TVanterBasic::VideoPlintLinkClick);
    hair_son->OnClick = bind_event(this, &TVanterBasic::HairSonClick);
    hair_son_link->OnClick = bind_event(this, &TVanterBasic::HairSonLinkClick);
    tutorial->OnClick = bind_event(this, &TVanterBasic::TutorialClick);
    logo->OnClick = bind_event(this, &TVanterBasic::PellarinLogoClick);
    pellarin_link->OnClick = bind_event(this, &TVanterBasic::PellarinLinkClick);
    sonnet_link->OnClick = bind_event(this, &TVanterBasic::SonnetLinkClick);
    sonnet_link2->OnClick = bind_event(this, &TVanterBasic::SonnetLink2Click);
    tavik_link->OnClick = bind_event(this, &TVanterBasic::TavikLinkClick);
    tavik_link2->OnClick = bind_event(this, &TVanterBasic::TavikLink2Click);
}

void TVanterBasic::VideoImageClick(TObject*) { play_installed_video(port_tuning_video); }
void TVanterBasic::VideoClick(TObject*) { play_installed_video(port_tuning_video); }
void TVanterBasic::VideoPlintClick(TObject*) { play_installed_video(optimisation_video); }
void TVanterBasic::VideoPlintLinkClick(TObject*) { play_installed_video(optimisation_video); }
void TVanterBasic::HairSonClick(TObject*) { play_installed_video(hairpin_video); }
void TVanterBasic::HairSonLinkClick(TObject*) { play_installed_video(hairpin_video); }
void TVanterBasic::TutorialClick(TObject*) { open_installed_tutorial(); }
void TVanterBasic::PellarinLinkClick(TObject*) { open_html(vanter_maker_page); }
void TVanterBasic::PellarinLogoClick(TObject*) { open_html(vanter_maker_page); }
void TVanterBasic::SonnetLinkClick(TObject*) { open_html(vanter_sonnet_page); }
void TVanterBasic::SonnetLink2Click(TObject*) { open_html(vanter_sonnet_page); }
void TVanterBasic::TavikLinkClick(TObject*) { open_html(vanter_tavik_page); }
void TVanterBasic::TavikLink2Click(TObject*) { open_html(vanter_tavik_page); }
