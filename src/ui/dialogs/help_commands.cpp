// The Help menu: the help document, the demonstration videos and the about box.
#include <string>

#include "design/mode_flags.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "platform/help.h"
#include "ui/dialogs/about_page.h"
#include "ui/control_helpers.h"
#include "ui/dialogs/help_files.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/result_windows.h"

void TMain::bind_help_commands() {
    ContentsM->OnClick = bind_event(this, &TMain::ContentsMClick);
    AboutM->OnClick = bind_event(this, &TMain::AboutMClick);
    EMAnalysisWithSonnet1->OnClick = bind_event(this, &TMain::EMAnalysisWithSonnet1Click);
    VanterZentrixEMOptimization1->OnClick = bind_event(this, &TMain::VanterZentrixEMOptimization1Click);
    PellarinSonnetTavikEMPortTuning1->OnClick = bind_event(this, &TMain::PellarinSonnetTavikEMPortTuning1Click);
}

void TMain::ContentsMClick(TObject* /*Sender*/) {
    THtmlHelp help;
    if (!help.HtmlHelpA(0, 0)) ShowHelpFailed();
}

void TMain::ShowHelpFailed() { show_notice("Error!", "Help Failed", "Contact Pellarin Technical Support"); }

void TMain::AboutMClick(TObject* /*Sender*/) {
    guarded_handler(85, [&] {
        if (!AboutPage) {
            AboutPage = CreateForm<TAboutPage>(this);
        } else {
            AboutPage->SetVisible(true);
        }
        if (embedded_windows) AboutPage->SetFormStyle(fsStayOnTop);
        AboutPage->Hide();
        AboutPage->Text1->SetCaption("Version " + version_full_text);
        AboutPage->ShowModal();
    });
}

// The videos of the program's "Videos" folder, played with the registered player, else in the
// browser; a video that is not there says so, as the other help links do.
void TMain::EMAnalysisWithSonnet1Click(TObject* /*Sender*/) { play_installed_video("Sonnet Hairpin.wmv"); }
void TMain::VanterZentrixEMOptimization1Click(TObject* /*Sender*/) { play_installed_video("Vanter_Zentrix.wmv"); }
void TMain::PellarinSonnetTavikEMPortTuning1Click(TObject* /*Sender*/) { play_installed_video("Port_Tune_Video.wmv"); }
