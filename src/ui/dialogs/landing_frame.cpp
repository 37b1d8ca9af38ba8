/*
 * Builds a frame with two group boxes lying on the same spot, each with a painted logo, link
 * labels and a "Close" button. Everything starts hidden, and the embedding window has to call
 * HideBoxes before it shows one box and the frame, or the boxes would cover each other. Clicks on
 * the links go straight to open_html, while both "Close" buttons end in one handler that hides the
 * frame and its boxes.
 */
#include "ui/dialogs/landing_frame.h"

#include <functional>

#include "platform/canvas.h"
#include "platform/shell_open.h"
#include "ui/host_export/orvex_page.h"

namespace {

template <class T>
T* make(TLandingFrame* frame, TWinControl* parent, const char* name, int left, int top) {
    // The frame is the owner of every control made here, whichever box is its parent; the parent
    // only decides where the control appears and what left and top are measured from.
    auto* c = new T(frame);
    c->SetName(name);
    c->SetParent(parent);
    c->SetLeft(left);
    c->SetTop(top);
    return c;
}

TLabel* text(TLandingFrame* f, TWinControl* parent, const char* name, const char* caption, int left, int top) {
    TLabel* l = make<TLabel>(f, parent, name, left, top);
    l->SetCaption(caption);
    return l;
}

// A picture or label that opens a page when clicked, with the hand pointer. A page that cannot
// be opened is left alone: there is nothing the user could do about it here.
void link_to(TControl* control, const char* address) {
    control->SetCursor(crHandPoint);
    // The handler keeps the pointer, not a copy of the text, so the address must live at least as
    // long as the control. String constants do; the buffer of a temporary string would not.
    control->OnClick = [address](TObject*) { open_html(address); };
}

// A logo: the maker's name on a plain panel.
void paint_logo(TImage* logo, const char* name, TColor colour) {
    // Keeps the position given by make and fixes the size at 120 x 50, the same size as the
    // rectangle filled below, so the colour covers the whole logo.
    logo->SetBounds(logo->Left(), logo->Top(), 120, 50);
    TCanvas* c = logo->Canvas();
    c->Brush()->SetColor(colour);
    c->FillRect(TRect(0, 0, 120, 50));
    c->Font()->SetColor(clWhite);
    c->Font()->SetHeight(-20);
    c->TextOut(10, 12, name);
}

}  // namespace

TLandingFrame::TLandingFrame(TComponent* owner) : TFrame(owner) {
    SetName("LandingFrame1");
    SetBounds(0, 0, frame_width, frame_height);
    // The frame stays out of sight until the embedding window shows it.
    SetVisible(false);

    TavikBox = make<TGroupBox>(this, this, "TavikBox", 0, 0);
    TavikBox->SetCaption("Tavik Information");
    TavikLogo = make<TImage>(this, TavikBox, "TavikLogo", 16, 24);
    paint_logo(TavikLogo, "Tavik", clNavy);
    Label2 = text(this, TavikBox, "Label2", "Use Tavik", 16, 90);
    Label9 = text(this, TavikBox, "Label9", "for Advanced Analysis and Optimization", 16, 108);
    Label3 = text(this, TavikBox, "Label3", "of your Pellarin Designed FIlter", 16, 126);
    Tavikurl = text(this, TavikBox, "Tavikurl", orvex_maker_address, 16, 156);
    TavikContact = text(this, TavikBox, "TavikContact", "Contact Tavik", 16, 180);
    TavikEval = text(this, TavikBox, "TavikEval", "Request Tavik Evaluation", 16, 204);
    // The box gets its final height of 260 further down, so a button at 224 has 36 pixels left
    // beneath its top edge.
    TavikClose = make<TButton>(this, TavikBox, "TavikClose", 330, 224);
    TavikClose->SetCaption("Close");
    link_to(TavikLogo, orvex_maker_address);
    link_to(Tavikurl, orvex_maker_address);
    link_to(TavikContact, landing_pages::tavik_contact);
    link_to(TavikEval, landing_pages::tavik_evaluation);

    SONBox = make<TGroupBox>(this, this, "SONBox", 0, 0);
    SONBox->SetCaption("Sonnet Information");
    Sonnetlogo = make<TImage>(this, SONBox, "Sonnetlogo", 16, 24);
    paint_logo(Sonnetlogo, "Sonnet", clMaroon);
    SonnetText1 = text(this, SONBox, "SonnetText1", "Use Sonnet Software for Direct", 150, 28);
    SonnetText2 = text(this, SONBox, "SonnetText2", "EM analysis of your Pellarin Designed FIlter", 150, 46);
    SonnetURL = text(this, SONBox, "SonnetURL", sonnet_maker_address, 16, 86);
    SonnetContact = text(this, SONBox, "SonnetContact", "Contact Sonnet", 16, 108);
    SonnetLite = text(this, SONBox, "SonnetLite", "Free Sonnet Lite Download", 16, 130);
    SonnetSuites = text(this, SONBox, "SonnetSuites", "Sonnet Suites", 16, 152);
    SonnetPro = text(this, SONBox, "SonnetPro", "Request Sonnet Pro Evaluation", 16, 174);
    SonnetPurchase = text(this, SONBox, "SonnetPurchase", "Purchase Sonnet", 16, 196);
    SonnetClose = make<TButton>(this, SONBox, "SonnetClose", 330, 224);
    SonnetClose->SetCaption("Close");
    EMtutorial = make<TButton>(this, SONBox, "EMtutorial", 220, 130);
    EMtutorial->SetCaption("Get The Tutorial");
    EMVideo = make<TButton>(this, SONBox, "EMVideo", 220, 160);
    EMVideo->SetCaption("Watch The Video");
    // The tutorial and the video have no pages of their own: the buttons do nothing.
    EMtutorial->SetEnabled(false);
    EMVideo->SetEnabled(false);
    link_to(Sonnetlogo, sonnet_maker_address);
    link_to(SonnetURL, sonnet_maker_address);
    link_to(SonnetContact, landing_pages::sonnet_contact);
    link_to(SonnetLite, landing_pages::sonnet_lite);
    link_to(SonnetSuites, landing_pages::sonnet_suites);
    link_to(SonnetPro, landing_pages::sonnet_pro);
    link_to(SonnetPurchase, landing_pages::sonnet_purchase);

    for (TGroupBox* box : {TavikBox, SONBox}) {
        // Replaces the provisional bounds from make. Both boxes get the same 429 x 260 rectangle,
        // which leaves 10 pixels of the 270 pixel high frame free at the bottom.
        box->SetBounds(0, 0, frame_width, box_height);
        box->SetVisible(false);
    }
    for (TControl* url : {static_cast<TControl*>(Tavikurl), static_cast<TControl*>(SonnetURL)})
        url->Font()->SetColor(clBlue);
    TavikClose->OnClick = bind_event(this, &TLandingFrame::TavikCloseClick);
    SonnetClose->OnClick = bind_event(this, &TLandingFrame::SonnetCloseClick);
    // FrameResize goes through both box pointers, so it is bound only now that they are set; the
    // SetBounds at the top of the constructor runs before that.
    OnResize = bind_event(this, &TLandingFrame::FrameResize);
}

// Leaves the visibility of the frame itself alone, so the window can switch from one box to the
// other while the frame stays up.
void TLandingFrame::HideBoxes() {
    TavikBox->SetVisible(false);
    SONBox->SetVisible(false);
}

void TLandingFrame::TavikCloseClick(TObject* /*Sender*/) {
    SetVisible(false);
    // With the boxes hidden as well, the next showing of the frame does not bring back the box of
    // the last one.
    HideBoxes();
}

// One handler serves both buttons, since it hides both boxes whichever of them was open.
void TLandingFrame::SonnetCloseClick(TObject* Sender) { TavikCloseClick(Sender); }

// Only the position is reset: the boxes keep their 429 x 260 pixels when the frame grows or
// shrinks.
void TLandingFrame::FrameResize(TObject* /*Sender*/) {
    for (TGroupBox* box : {TavikBox, SONBox}) {
        box->SetLeft(0);
        box->SetTop(0);
    }
}
