#pragma once
// The colour page "Change Color Settings": the eighteen colours of the palette in four groups,
// five stored profiles and the colours file. It edits a working copy; "Apply", "OK" and closing
// the page hand that copy to every window, and closing also stores it in the selected profile
// and writes "filtercolors.ini". "Cancel" puts back the colours the page found when shown.
#include <array>
#include <cstdint>

#include "design/palette.h"
#include "file/colour_file.h"
#include "platform/controls.h"

class TColorPage : public TForm {
public:
    static constexpr int swatch_count = 18;
    static constexpr int fifth_profile = 4;  // "Tavik Colors"

    explicit TColorPage(TComponent* owner);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ColorProfileChange(TObject* Sender);
    void ApplyClick(TObject* Sender);
    void OKClick(TObject* Sender);
    void CancelClick(TObject* Sender);
    void DefaultClick(TObject* Sender);
    // One handler each for all swatches, all per-swatch "Default" buttons, all swatch hovers
    // and all group hovers: the sender tells which.
    void SwatchClick(TObject* Sender);
    void SwatchDefaultClick(TObject* Sender);
    void SwatchMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void GroupMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ApplyHints(bool on);
    // The working copy becomes the selected profile; every swatch is painted with it.
    void LoadProfile();

    // The profile the page works on: the list's selection, profile 0 with none.
    int selected_profile() const;

    struct swatch {
        TImage* image = nullptr;
        TButton* default_button = nullptr;
        TLabel* label = nullptr;
        TGroupBox* group = nullptr;
        std::int32_t ::Color::*field = nullptr;
    };

    TButton* OK = nullptr;
    TButton* Default = nullptr;
    TButton* Cancel = nullptr;
    TButton* Apply = nullptr;
    TComboBox* ColorProfile = nullptr;
    TColorDialog* ColorDialog = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TGroupBox* GroupBox3 = nullptr;
    TGroupBox* GroupBox4 = nullptr;
    std::array<swatch, swatch_count> swatches{};

    std::array<::Color, calvera::file::colour_settings::profile_count> profiles{};
    ::Color fifth_profile_defaults;
    // The palette the windows had when the page was shown, which "Cancel" puts back.
    ::Color shown_colors;
    bool cancelled = false;

private:
    int swatch_of(TObject* sender) const;
    // The whole swatch black, then the rectangle inset by `rim` pixels in its colour.
    void paint_swatch(int i, int rim);
    // Only the rectangle inset by two pixels in its colour.
    void fill_swatch(int i);
    const ::Color& defaults_for_selection() const;
};

// Paints a swatch picture: black, then the rectangle inset by `rim` in the colour (rim 0: only
// the rectangle inset by two pixels).
void paint_colour_swatch(TCanvas& canvas, int width, int height, TColor colour, int rim);

// Repaints every window of the program that exists and is visible, the main window last, so that
// each draws with the active palette.
void repaint_all_windows();
