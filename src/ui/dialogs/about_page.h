#pragma once
// The about box of the Help menu and the centring both the about box and the colour page use.
#include "platform/controls.h"

// The maker's web page that the about box shows and opens. A setting of the program.
inline constexpr const char* maker_web_address = "https://www.pellarin.example/";

// Left and top that centre a window of the given size on a monitor area (integer halves,
// truncated toward zero).
struct centred_place {
    int left = 0;
    int top = 0;
};
centred_place centre_in(int area_left, int area_top, int area_width, int area_height, int width, int height);

// Places the form centred on the monitor of the main window (of the form itself while there is
// no main window).
void centre_on_main_monitor(TForm& form);

class TAboutPage : public TForm {
public:
    explicit TAboutPage(TComponent* owner);

    void FormCreate(TObject* Sender);
    // Colours from the active palette, then the layout: everything centred in the group box,
    // the group box centred in the box, the box centred on the main window's monitor.
    void FormShow(TObject* Sender);
    void LinkClick(TObject* Sender);
    void OKClick(TObject* Sender);

    TGroupBox* GroupBox1 = nullptr;
    TImage* Logo = nullptr;
    TLabel* Text1 = nullptr;
    TLabel* Link = nullptr;
    TButton* OK = nullptr;
};
