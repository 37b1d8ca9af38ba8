#pragma once
// The partner-information frame a circuit window shows when an export needs an outside tool
// that is not there: one box for the circuit-design host's maker, one for the electromagnetic
// simulator, each with links to the maker's pages. The window hides every box, shows the one
// it needs and the frame; "Close" hides them all again.
#include "platform/controls.h"

// The partner pages the links open. Settings of the program.
namespace landing_pages {
inline constexpr const char* tavik_contact = "https://www.tavik.example/sales";
inline constexpr const char* tavik_evaluation = "https://www.tavik.example/evaluation";
inline constexpr const char* sonnet_contact = "https://www.sonnet.example/contact";
inline constexpr const char* sonnet_lite = "https://www.sonnet.example/lite";
inline constexpr const char* sonnet_suites = "https://www.sonnet.example/suites";
inline constexpr const char* sonnet_pro = "https://www.sonnet.example/pro-evaluation";
inline constexpr const char* sonnet_purchase = "https://www.sonnet.example/prices";
}  // namespace landing_pages

class TLandingFrame : public TFrame {
public:
    static constexpr int frame_width = 429;
    static constexpr int frame_height = 270;
    static constexpr int box_height = 260;

    explicit TLandingFrame(TComponent* owner);

    // Hides every box (the embedding window then shows the one it needs).
    void HideBoxes();
    void TavikCloseClick(TObject* Sender);
    void SonnetCloseClick(TObject* Sender);
    // Every box to the frame's top-left corner.
    void FrameResize(TObject* Sender);

    TGroupBox* TavikBox = nullptr;
    TImage* TavikLogo = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Tavikurl = nullptr;
    TLabel* TavikContact = nullptr;
    TLabel* TavikEval = nullptr;
    TButton* TavikClose = nullptr;

    TGroupBox* SONBox = nullptr;
    TImage* Sonnetlogo = nullptr;
    TLabel* SonnetText1 = nullptr;
    TLabel* SonnetText2 = nullptr;
    TLabel* SonnetURL = nullptr;
    TLabel* SonnetContact = nullptr;
    TLabel* SonnetLite = nullptr;
    TLabel* SonnetSuites = nullptr;
    TLabel* SonnetPro = nullptr;
    TLabel* SonnetPurchase = nullptr;
    TButton* SonnetClose = nullptr;
    TButton* EMtutorial = nullptr;
    TButton* EMVideo = nullptr;
};
