#pragma once
// `TSonnetOptions`, the stay-on-top form "Sonnet Export Options" of a distributed filter window:
// box size and buffer, cell count or size, symmetry, co-calibrated ports, grid snapping,
// diagonal fill, simulation after launch and the load of a matching network. Every handler
// stores its option at once into the program's Sonnet options (file::sonnet_settings); "Save and
// Close" saves them to "sonnetoptions.ini"; "Sonnet Direct" writes the project into the
// program's own data folder and opens it in the simulator.
//
// The layout export command of the distributed window goes through `run_layout_export`, which
// adapts one of the main window's two save dialogs to the command.
#include <functional>
#include <string>

#include "export/sonnet_project.h"
#include "platform/controls.h"

struct transline;
struct orvex_discretes;

class TSonnetOptions : public TForm {
public:
    explicit TSonnetOptions(TComponent* owner);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void SonCellNumClick(TObject* Sender);
    void SonXcellNumChange(TObject* Sender);
    void SonYcellNumChange(TObject* Sender);
    void SonBoxSizClick(TObject* Sender);
    void SonXboxSizChange(TObject* Sender);
    void SonYboxSizChange(TObject* Sender);
    void SonBufSizClick(TObject* Sender);
    void SonXbufSizChange(TObject* Sender);
    void SonYbufSizChange(TObject* Sender);
    void SonCellSizClick(TObject* Sender);
    void SonXcellSizChange(TObject* Sender);
    void SonYcellSizChange(TObject* Sender);
    void SonnetSimulateClick(TObject* Sender);
    void SonnetMatchOptionClick(TObject* Sender);
    void SonSymClick(TObject* Sender);
    void SonTunClick(TObject* Sender);
    void CellSizeClick(TObject* Sender);
    void SonSnapClick(TObject* Sender);
    void SonDiagClick(TObject* Sender);
    void CloseFormClick(TObject* Sender);
    void CancelOptClick(TObject* Sender);
    void DefaultOptClick(TObject* Sender);
    void ExportOptClick(TObject* Sender);
    void ApplyHints(bool flag);

    TGroupBox* ExportOptionsPanel;
    TCheckBox* SonCellNum;
    TEdit* SonXcellNum;
    TEdit* SonYcellNum;
    TCheckBox* SonBoxSiz;
    TEdit* SonXboxSiz;
    TEdit* SonYboxSiz;
    TCheckBox* SonBufSiz;
    TEdit* SonXbufSiz;
    TEdit* SonYbufSiz;
    TCheckBox* SonCellSiz;
    TEdit* SonXcellSiz;
    TEdit* SonYcellSiz;
    TCheckBox* SonSym;
    TCheckBox* SonTun;
    TRadioGroup* CellSize;
    TCheckBox* SonSnap;
    TCheckBox* SonDiag;
    TCheckBox* SonnetSimulate;
    TRadioGroup* SonnetMatchOption;
    TButton* CloseForm;
    TButton* CancelOpt;
    TButton* DefaultOpt;
    TButton* ExportOpt;
    TLabel* Sonbuftxt;
    TLabel* BoxX;
    TLabel* BoxY;
    TLabel* CellX;
    TLabel* CellY;
    TLabel* SonTuntxt;
    TLabel* Sonnetlogo;  // the simulator's name as text

    // Set by the window that owns the dialog.
    transline* line = nullptr;
    // Asks the window for the load definition of a matching network ("User Selectable").
    std::function<void()> ask_load_definition;

private:
    void set_edit_height();
};

// The program values a Sonnet project reads: graph range, version, material lists, date.
calvera::layout::sonnet_project_context sonnet_context_from_program();

// A length in metres as the dialog shows it, in the length unit of the options ("Length
// Units": m, Ft, In, mil), and an entered text back in metres.
std::string sonnet_length_text(double metres);
double sonnet_length_metres(const std::string& text);

// The folder "Sonnet Direct" writes into: "PellarinSonnetFiles" in the user's data folder,
// created readable by the user alone; empty when it cannot be made.
std::string sonnet_direct_folder();

// Creates the dialog for a distributed window on first use (`dialog` keeps it), gives it the
// window's filter, titles it "<caption>  Sonnet Interface", fills the edits of the options
// that are off with the computed defaults, and shows it, stay-on-top and not modal.
TSonnetOptions* show_sonnet_options(TRef<TSonnetOptions>& dialog, TForm* window, transline& line);

// The distributed window's "Sonnet Save" (the main window's Sonnet dialog) and "DXF AutoCAD"
// (its DXF dialog) exports of `line`.
void run_layout_export(transline& line, TSaveDialog* dialog);

// The Sonnet switches of the options (symmetry, snap, diagonal fill, co-calibrated ports and
// their cell choice, `cell_size_item` being the "Cell Size" item) into a block's export record;
// `copy_sonnet_options` copies the box, cell and buffer settings as well.
void copy_sonnet_switches(orvex_discretes& d, int cell_size_item);
void copy_sonnet_options(orvex_discretes& d, int cell_size_item);

// "Sonnet Direct": writes `line` as "sonfile.son" into the program's own Sonnet folder with all
// the options, opens it with the program registered for "son" and, with "Simulate After Launch"
// and no co-calibrated ports, starts that program's "emstatus" on it. The pre-check and the
// load choice of a matching network are the caller's.
void export_sonnet_direct(transline& line, int cell_size_item);
