#pragma once
// `TVanterStrate`, the "Distributed Substrate" dialog that the design panel's "Substrate Setup"
// button opens: a small stay-on-top window in which the user sets the board of a distributed
// design (line type, cover, unbalanced stripline, materials, five dimensions).
//
// The dialog keeps no substrate data. Each of its controls stands for the control of the same
// name in the "Distributed Substrate" box of its mirror target: the main window, or the settings
// dialog for the panel embedded there (ForInitialize). Showing it copies the target's values in;
// every change made in it is written straight back into the target's control, whose own handler
// then runs; after a choice the dialog shows, hides, enables and labels its fields as the target
// does. What is copied, and how, is the data of substrate_dialog.cpp's tables.
#include <cstdint>

#include "platform/controls.h"

class TVanterStrate : public TForm {
public:
    explicit TVanterStrate(TComponent* owner);

    TGroupBox* Trans_Sub = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TRadioGroup* PhysType = nullptr;
    TCheckBox* ETCover = nullptr;
    TCheckBox* ETUnbal = nullptr;
    TGroupBox* TxDielBox = nullptr;
    TEdit* Strip_Thick = nullptr;
    TEdit* Diel_Height = nullptr;
    TEdit* Diel_Height2 = nullptr;
    TEdit* Suspend_Height = nullptr;
    TEdit* Cover_Height = nullptr;
    TComboBox* Strip_Resis_Select = nullptr;
    TComboBox* Diel_Loss_Select = nullptr;
    TEdit* Strip_Resis = nullptr;  // hidden, never shown
    TEdit* Diel_Loss = nullptr;    // hidden, never shown
    TCheckBox* ER_Loss = nullptr;
    TLabel* Strip_Thicktxt = nullptr;
    TLabel* Strip_Thicktxt2 = nullptr;
    TLabel* Diel_Heighttxt = nullptr;
    TLabel* Diel_Heighttxt2 = nullptr;
    TLabel* Suspend_Heighttxt = nullptr;
    TLabel* Suspend_Heighttxt2 = nullptr;
    TLabel* Cover_Heighttxt = nullptr;
    TLabel* Strip_Resistxt = nullptr;
    TLabel* Strip_Resistxt2 = nullptr;
    TLabel* Diel_Losstxt = nullptr;
    TLabel* Diel_Losstxt2 = nullptr;
    TComboBox* ETVo_Select2 = nullptr;
    TStaticText* ETVo_Select2txt = nullptr;
    TButton* CloseForm = nullptr;

    // Set while FormShow fills the dialog: every handler that writes into the target returns.
    std::uint8_t Updating = 0;
    // 1: the dialog mirrors the settings dialog; 0: the main window. Written by the panel
    // before every show.
    std::uint8_t ForInitialize = 0;

    void FormCreate(TObject* Sender);
    // Sizes the dialog round its box, takes the main window's colours and copies the target's
    // twelve values in, under Updating, then lays the fields out as the target shows them.
    void FormShow(TObject* Sender);
    void CloseFormClick(TObject* Sender);

    // ---- choices: the value goes into the target's control of the same name
    void PhysTypeClick(TObject* Sender);
    void ETCoverClick(TObject* Sender);
    void ETUnbalClick(TObject* Sender);
    void ER_LossClick(TObject* Sender);
    void ETVo_Select2Change(TObject* Sender);
    void Strip_Resis_SelectChange(TObject* Sender);
    void Diel_Loss_SelectChange(TObject* Sender);
    // ---- dimensions: the text goes, unparsed, into the target's edit of the same name
    void Strip_ThickChange(TObject* Sender);
    void Diel_HeightChange(TObject* Sender);
    void Diel_Height2Change(TObject* Sender);
    void Suspend_HeightChange(TObject* Sender);
    void Cover_HeightChange(TObject* Sender);
    // ---- the dielectric list opens three times as wide as the main window's Er edit
    void ETVo_Select2DropDown(TObject* Sender);
    void ETVo_Select2CloseUp(TObject* Sender);
    void ETVo_Select2KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

    // Copies the target's captions, visibility, edit heights and enabled states of the
    // substrate fields into the dialog and sets the dialog's hint switch from the hints option.
    void SyncSubstrateControls();
    // The dialog's hint switch: the form's flag, which every control without a flag of its own
    // follows (Diel_Height2 and the two hidden edits always show their hints, "Close" never).
    void ShowHints(bool on);

    // The form the dialog mirrors now: the settings dialog or the main window.
    TCustomForm* Target() const;
    // Rewrites the visible conductor, dielectric and suspend lengths in another length unit
    // (codes 0 metre, 1 foot, 2 inch, 3 mil); the cover height keeps its text. Each rewritten
    // text goes on to the target as any typed one.
    void ShowLengthsIn(int from, int to);

private:
    void pass_choice(const char* name);
    void pass_text(const char* name);
};

// A change of the length unit: the substrate dialogs on screen show their lengths in the new
// unit (the settings dialog's panel's only while the settings dialog shows as well).
void convert_substrate_dialog_lengths(int from, int to);
