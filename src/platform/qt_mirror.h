// The Qt 6 mirror of the control model: widgets that show controls while their form is on
// screen, Qt's font metrics, the Qt event loop, the monitors and the file dialogs.
#pragma once

class QWidget;
class TControl;
class TRadioGroup;

// Installs the Qt backend (a QApplication must exist). Forms shown afterwards get widgets.
void install_qt_mirror();
// Removes it again; existing views stay until their controls go.
void uninstall_qt_mirror();
// The widget that mirrors the control, or nullptr when it has none.
QWidget* qt_widget(const TControl* control);
// The radio button of one item of a radio group, or nullptr.
QWidget* qt_radio_item(const TRadioGroup* group, int index);
// Maps the font names the program uses ("MS Sans Serif", "Arial", "Tahoma", "Courier", …)
// to installed metric-compatible fonts (Liberation, then DejaVu). Idempotent.
void install_font_substitutions();
