#pragma once
// The notice box TError and the significant-error report.
//
// Every notice of the program goes through the one box `Error`: a title line (Text1) and two
// message lines (Text2, Text3), of which a notice shows only the labels its caller made visible.
// While popup_notices is set the box is a centred modal box with a beep, closed with its OK
// button. Otherwise it shows at 1 x 1 pixels and its first paint writes the text into the main
// window's message strip and closes the box, so ShowModal returns without any user.
//
// Code outside the windows uses show_notice and report_significant_error (numeric/notice.h);
// install_notice_box makes them end here.
#include <string>

#include "platform/controls.h"

// The first line of the message strip as the box writes a notice there: its title and first
// message line joined by two blanks.
std::string strip_first_line(const std::string& title, const std::string& line1);

class TError : public TForm {
public:
    explicit TError(TComponent* owner);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void OKClick(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PanelMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

    TPanel* Panel = nullptr;
    TLabel* Text1 = nullptr;
    TLabel* Text2 = nullptr;
    TLabel* Text3 = nullptr;
    TButton* OK = nullptr;

private:
    // Widens the box to 1.2 times each visible label, 188 pixels high, window state normal.
    void fit_to_labels();
    void show_arrow_cursor();
};

// The one notice box; empty while none exists.
extern TError* Error;

// The colour of the box and its panel (red 255, green 128, blue 128).
constexpr TColor notice_box_color = 8421631;
// The height of a pop-up notice.
constexpr int notice_box_height = 188;

// The sequence every notice follows: creates the box when there is none (owned by the main
// window), sets the title and the lines and makes those labels visible (line2 null: the
// two-line form, Text3 stays hidden), shows the box modally and disposes of it. A notice that
// arrives while the box is already up replaces the text of the box on screen instead of opening
// a second one.
void show_notice_box(const std::string& title, const std::string& line1, const std::string* line2);

// Closes the box when it is visible and releases it, unless its name is that of a permanent
// form; Error is empty afterwards, also when any of that fails.
void dispose_notice_box();

// The support address of the significant-error notice. A setting of the program; its value is
// ours to choose and is a neutral placeholder, not anybody's real address.
inline std::string support_email_address = "support@example.com";

// The user-interface side of report_significant_error: saves the design as the support file in
// the settings folder, shows the significant-error notice as a pop-up and opens the main
// window's open dialog on the settings folder. When the support file could not be written the
// notice says so instead of asking the user to send it, and no dialog opens.
void run_significant_error_report();

// The settings folder (with a separator at its end): the main window's once it is set, else
// the one the folder services give.
std::string current_settings_folder();

// Makes show_notice and report_significant_error end in the notice box, and shows the
// capacity refusals of the numeric records as notices.
void install_notice_box();
