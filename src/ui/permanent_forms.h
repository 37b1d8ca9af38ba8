#pragma once
// The four forms that live as long as the program, created at start-up in this order: the main
// window, the hidden drawing form, the stop-band zeros dialog and the initial-settings dialog.
#include "platform/controls.h"
#include "ui/settings_dialog.h"

class TMain;

// The hidden form whose canvas the painters draw through.
class Tgraphics : public TForm {
public:
    explicit Tgraphics(TComponent* owner);
};

// The stop-band zeros dialog. Its fields and commands come with the zero-entry dialog; until
// then it is an empty hidden form.
class TAddZeros : public TForm {
public:
    explicit TAddZeros(TComponent* owner);
    void ShowSyntaxHints(bool on);
    // Reads the dialog's fields into the stop-band zero list. The dialog's fields come with the
    // dialog's own work; until then this does nothing, since reading empty fields would wipe the
    // zero list the design holds.
    void ApplyZeros();
    // Fills the ladder positions `iseq`[1..n] of the stop-band zero list `zeros` by the
    // automatic rules; with force false and "Auto Sequence" clear the typed positions stand.
    void DefaultSequence(bool force);
    int TotalOrder = 0;
    int OrderSpread = 0;
};

// The initial-settings dialog TInitialize: ui/settings_dialog.h.

extern TMain* Main;
extern Tgraphics* graphics;
extern TAddZeros* AddZeros;
extern TInitialize* Initialize;

// Creates the four forms in their order, owned by the application; the first becomes the
// application's main form. Creating TMain runs its whole set-up.
void create_permanent_forms();

// Whether a form is one of the four (known by its component name); such a form is never
// released before the program ends.
bool is_permanent_form(const TComponent* form);
