#pragma once
// The "Options Selections" dialog (`TOptionsPage`, global `OptionsPage`, created on first use):
// the options box, which edits the program options and saves them to "filterotpions.ini", and
// the "Set Order" box, which finds the smallest order meeting a stop-band point and writes it
// into the main window's order box.
#include <cstdint>

#include "design/options_file.h"
#include "platform/controls.h"
#include "ui/main_window/result_windows.h"  // the program-wide reference OptionsPage

// The page shows its "Set Order" box instead of its options box (`find_order_mode`): set by the
// main window's "Set Order" button, cleared by "&Options Panel" and by the page's close.
inline constinit std::uint8_t order_box_request = 0;

class TOptionsPage : public TForm {
public:
    explicit TOptionsPage(TComponent* owner);
    ~TOptionsPage() override;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    void RTSClick(TObject* Sender);
    void CursEnClick(TObject* Sender);
    void ETunitsClick(TObject* Sender);
    void AutoFreqClick(TObject* Sender);
    void SetFreqChange(TObject* Sender);
    void DashLinesClick(TObject* Sender);
    void PassRipDefClick(TObject* Sender);
    void TouchstoneOptClick(TObject* Sender);
    void CSVdataClick(TObject* Sender);
    void IwidthChange(TObject* Sender);
    void IheightChange(TObject* Sender);
    void IfreqpChange(TObject* Sender);
    void ItimepChange(TObject* Sender);
    void Ifreqp_MultChange(TObject* Sender);
    void TavikErNomClick(TObject* Sender);
    void AddErClick(TObject* Sender);
    void DelErClick(TObject* Sender);
    void CloseFormClick(TObject* Sender);
    void CancelOptClick(TObject* Sender);
    void DefaultOptClick(TObject* Sender);
    void ApplyHints(bool show);

    // The "Set Order" box.
    void SetOrderClick(TObject* Sender);
    void FreqChange(TObject* Sender);
    void AttenChange(TObject* Sender);
    void ClosePageClick(TObject* Sender);

    double StopRatio = 10;  // the stop ratio of the last `Freq` edit

    TGroupBox* OptionsBox = nullptr;
    TCheckBox* RTS = nullptr;
    TCheckBox* CursEn = nullptr;
    TRadioGroup* ETunits = nullptr;
    TCheckBox* AutoFreq = nullptr;
    TLabel* SetFreqtxt = nullptr;
    TEdit* SetFreq = nullptr;
    TCheckBox* DashLines = nullptr;
    TRadioGroup* PassRipDef = nullptr;
    TRadioGroup* TouchstoneOpt = nullptr;
    TCheckBox* CSVdata = nullptr;
    TGroupBox* WinDim = nullptr;
    TEdit* Iwidth = nullptr;
    TEdit* Iheight = nullptr;
    TGroupBox* PointsBox = nullptr;
    TEdit* Ifreqp = nullptr;
    TEdit* Itimep = nullptr;
    TEdit* Ifreqp_Mult = nullptr;
    TCheckBox* TavikErNom = nullptr;
    TButton* CloseForm = nullptr;
    TButton* CancelOpt = nullptr;
    TButton* DefaultOpt = nullptr;

    TGroupBox* TavikErEditBox = nullptr;
    TComboBox* ViewNewEr = nullptr;
    TComboBox* ViewNomEr = nullptr;
    TEdit* NewEr = nullptr;
    TButton* AddEr = nullptr;
    TButton* DelEr = nullptr;

    TGroupBox* OrderBox = nullptr;
    TLabel* Attentxt = nullptr;
    TLabel* Freqtxt = nullptr;
    TEdit* Atten = nullptr;
    TEdit* Freq = nullptr;
    TButton* SetOrder = nullptr;
    TButton* ClosePage = nullptr;
    TLabel* Entry = nullptr;

private:
    void refill_er_lists();
    void fit_client_to(TControl* box);
    void colour_from_palette();

    int options_height_ = 0;  // the options box without the Er editor
    bool filling_ = false;
    bool placed_ = false;
    // The states at showing, for "Cancel".
    bool shown_rts_ = false, shown_hints_ = true, shown_auto_freq_ = false;
    int shown_units_ = 0;
    std::string shown_decades_;
};

// Creates the page on first use, owned by the main window.
TOptionsPage* ensure_options_page();

// The program options as the design state holds them, and back.
program_options current_program_options();
void apply_program_options(const program_options& o);
// Reads "filterotpions.ini" from the settings folder into the design state (the built-in Er
// values merged with the user's own); a missing file leaves the built-in defaults.
void load_program_options();
// Keeps the result-window size the main window chose, which the page's "Default" restores;
// the start-up calls it before the options file is read.
void remember_builtin_window_size();
// Writes the design state's options to "filterotpions.ini"; false when it could not be written.
bool save_program_options();
// The main window's close: the options are written when the options page is visible (its
// place included), as "Save and Close" would. False when nothing was written.
bool save_program_options_on_close();

// The program's nominal Er list: the built-in values merged with the user's entries.
void set_manual_er_entries(const std::vector<double>& manual);
std::vector<double> manual_er_entries();

// The smallest order from `start` up to 20 whose prototype reaches `atten_db` at the stop ratio
// r; writes it into the main window's order box when `write_order_box`. Returns `start` when
// none up to 20 is found or the prototype cannot be computed. Leaves the design as it was
// except for the order found.
int calc_minimum_order(int start, double r, double atten_db, bool write_order_box = true);
