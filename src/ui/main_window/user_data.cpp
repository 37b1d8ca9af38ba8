// The user-data panel: a recorded signal read from a text file of samples, which the time
// responses filter while the data mode is on; and the three "Data Transmission Filter" boxes.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_read.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/user_time_data.h"
#include "numeric/notice.h"
#include "platform/handler_guard.h"
#include "numeric/number_text.h"
#include "platform/shell_open.h"
#include "ui/graphs/display_regraph.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"

namespace {

// The page of sample data files (a setting of ours).
constexpr const char* sample_data_address = "https://example.com/calvera/sample-data";

void regraph() {
    if (auto_update) regraph_continuous_displays(false);
}

bool have_data() { return Rdata.or >= 0; }

}  // namespace

// The status texts and mode buttons for the data held now.
void TMain::show_user_data_state() {
    if (!have_data()) {
        Datatxt->SetCaption("No User Data");
        EnableData->SetEnabled(false);
        DisableData->SetEnabled(false);
        Rdata.val = 0;
        Datatxt2->Hide();
        Datatxt3->SetCaption("OFF");
        Datatxt3->Hide();
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d User Data Points", Rdata.or + 1);
    Datatxt->SetCaption(buffer);
    EnableData->SetEnabled(true);
    DisableData->SetEnabled(true);
    Rdata.val = 1;
    Datatxt2->Show();
    Datatxt3->SetCaption("ON");
    Datatxt3->Show();
}

void TMain::ReadDataClick(TObject* /*Sender*/) {
    guarded_handler(59, [&] {
        if (!DataDial->Execute()) return;
        const std::string file = DataDial->FileName();
        const std::optional<std::string> bytes = calvera::platform::read_whole_file(file);
        if (!bytes) return;
        std::istringstream in(*bytes);

        // The folder memory: the folder of the file, alone, without a line end.
        const std::string folder = std::filesystem::path(file).parent_path().string();
        if (!folder.empty()) {
            calvera::platform::write_file_atomically(settings_path("datadirectory.ini"), folder);
            DataDial->SetInitialDir(folder);
        }

        // The whole file or nothing: a file that is not a list of 2 to 5001 numbers is refused
        // with a notice and the data held so far stay.
        const user_data_result r = read_user_time_data(in);
        if (r.status != user_data_status::ok) {
            const user_data_notice n = user_data_refusal(r);
            show_notice(n.title, n.line1, n.line2);
            return;
        }
        // A good file: a notice left in the strip by an earlier refused one no longer holds.
        if (ErrorMemo->Visible()) ShowErrorStrip(false);
        ClearTimeResults();
        Rdata.or = static_cast<int>(r.samples.size()) - 1;
        for (std::size_t i = 0; i < r.samples.size(); ++i) Rdata.co[i] = r.samples[i];
        const long double rate = parse_value(DataRate->Text());
        if (rate != 0) Rdata.param.tn = static_cast<double>(1.0L / rate);
        show_user_data_state();
        ClearTimeResults();
        regraph();
    });
}

void TMain::ClearDataClick(TObject* /*Sender*/) {
    Rdata.or = -1;
    ClearTimeResults();
    show_user_data_state();
    regraph();
}

void TMain::EnableDataClick(TObject* /*Sender*/) {
    if (!have_data()) return;
    Rdata.val = 1;
    Datatxt3->SetCaption("ON");
    Datatxt3->SetVisible(Datatxt2->Visible());
    ClearTimeResults();
    regraph();
}

void TMain::DisableDataClick(TObject* /*Sender*/) {
    if (!have_data()) return;
    Rdata.val = 0;
    Datatxt3->SetCaption("OFF");
    Datatxt3->SetVisible(Datatxt2->Visible());
    ClearTimeResults();
    regraph();
}

void TMain::DataRateChange(TObject* /*Sender*/) {
    const long double rate = parse_value(DataRate->Text());
    if (rate != 0) Rdata.param.tn = static_cast<double>(1.0L / rate);
    ClearTimeResults();
    if (auto_update) RegraphContinuousFromEdit(DataRate);
}

void TMain::InterpClick(TObject* /*Sender*/) {
    ClearTimeResults();
    regraph();
}

void TMain::DcloseClick(TObject* /*Sender*/) { DataBox->Hide(); }

void TMain::DataLinkClick(TObject* /*Sender*/) { open_html(sample_data_address); }

void TMain::DataMClick(TObject* /*Sender*/) {
    // Leaving the one-page panel first belongs to the panel's own work.
    DataBox->SetVisible(!DataBox->Visible());
    if (row_height > 0) DataRate->SetHeight(row_height - 1);
    if (DataBox->Visible()) DataBox->BringToFront();
}

// ---- the data-transmission boxes: at most one of the raised-cosine group is checked

void TMain::data_trans_click(TCheckBox* box, bool regraph_after) {
    if (data_trans_guard || controls_updating) return;
    {
        byte_guard busy(data_trans_guard, std::uint8_t{1});
        for (TCheckBox* other : {RootRaise, DataTrans, DataTrans2, DataTrans3}) {
            if (other != box) other->SetChecked(false);
        }
    }
    ResetDesign();
    if (regraph_after) regraph();
}

void TMain::DataTransClick(TObject* /*Sender*/) { data_trans_click(DataTrans, false); }
void TMain::DataTrans2Click(TObject* /*Sender*/) { data_trans_click(DataTrans2, false); }
void TMain::DataTrans3Click(TObject* /*Sender*/) { data_trans_click(DataTrans3, true); }
