#pragma once
// The four forms that live as long as the program, created at start-up in this order: the main
// window, the hidden drawing form, the stop-band zeros dialog and the initial-settings dialog.
#include "paint/graphics_form.h"
#include "platform/controls.h"
#include "ui/settings/settings_dialog.h"
#include "ui/dialogs/zeros_dialog.h"

class TMain;

// The hidden drawing form `Tgraphics` and its global `graphics` live with the drawing code.

// The initial-settings dialog TInitialize: ui/settings/settings_dialog.h.

extern TMain* Main;
extern TAddZeros* AddZeros;
extern TInitialize* Initialize;

// Creates the four forms in their order, owned by the application; the first becomes the
// application's main form. Creating TMain runs its whole set-up.
void create_permanent_forms();

// Whether a form is one of the four (known by its component name); such a form is never
// released before the program ends.
bool is_permanent_form(const TComponent* form);
