// The Qt 6 mirror of the control model: widgets that show controls while their form is on
// screen, Qt's font metrics, the Qt event loop, the monitors and the file dialogs.
#pragma once

class QDialog;
class QMenu;
class QWidget;
class TComponent;
class TControl;
class TCustomForm;
class TRadioGroup;
class TTabControl;

// Installs the Qt backend (a QApplication must exist). Forms shown afterwards get widgets.
void install_qt_mirror();
// Removes it again; existing views stay until their controls go.
void uninstall_qt_mirror();
// The widget that mirrors the control, or nullptr when it has none.
QWidget* qt_widget(const TControl* control);
// The radio button of one item of a radio group, or nullptr.
QWidget* qt_radio_item(const TRadioGroup* group, int index);
// The tab bar of a tab control, or nullptr.
QWidget* qt_tab_bar(const TTabControl* tabs);
// The menu bar of a form's window, or nullptr.
QWidget* qt_menu_bar(const TCustomForm* form);
// The widget of a form's client area (below its menu bar), or nullptr.
QWidget* qt_form_client(const TCustomForm* form);
// Makes a Qt dialog about to open belong to the window it is opened from (the shown form that
// owns `owner`, else the active form, else the main form) and stay on top when that window does.
void keep_dialog_above_opener(QDialog& dialog, const TComponent* owner);
// The pop-up menu shown last, while it is open.
QMenu* qt_last_popup_menu();
// Maps the font names the program uses ("MS Sans Serif", "Arial", "Tahoma", "Courier", …)
// to installed metric-compatible fonts (Liberation, then DejaVu). Idempotent.
void install_font_substitutions();
