// The open, save and colour dialogs. Execute asks, in this order, the dialog responder
// (tests), the backend (a Qt dialog), or nobody (false: cancelled).
#pragma once

#include "platform/controls_base.h"
#include "platform/controls_strings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One entry of a dialog's filter text "Filter Files (*.ftr)|*.ftr|All Files (*.*)|*.*".
struct FileFilter {
    std::string name;      // "Filter Files (*.ftr)"
    std::string patterns;  // "*.ftr", several separated by ';'
};

// Splits a filter text at its bars into name and pattern pairs; a trailing name without
// patterns is dropped.
std::vector<FileFilter> parse_file_filter(const std::string& filter);
// The text a file dialog lists for a filter: its name, followed by its patterns in brackets
// ("*.a *.b") unless the name already ends with them ("Filter Files (*.ftr)" stays as it is).
std::string file_filter_label(const FileFilter& f);
// The file name a save dialog suggests: the name with the default extension when it has none
// ("cir3" with "cir" gives "cir3.cir"; "Filter1.ftr" and names without a default stay).
std::string suggested_file_name(const std::string& name, const std::string& default_ext);

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

    const std::string& FileName() const { return file_name_; }
    void SetFileName(const std::string& v) { file_name_ = v; }
    const std::string& InitialDir() const { return initial_dir_; }
    void SetInitialDir(const std::string& v) { initial_dir_ = v; }
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& v) { filter_ = v; }
    std::vector<FileFilter> Filters() const { return parse_file_filter(filter_); }
    // 1-based, as in the filter text.
    int FilterIndex() const { return filter_index_; }
    void SetFilterIndex(int v) { filter_index_ = v; }
    const std::string& DefaultExt() const { return default_ext_; }
    void SetDefaultExt(const std::string& v) { default_ext_ = v; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v) { title_ = v; }

    // True when a file was chosen (FileName and FilterIndex then hold the choice).
    bool Execute();
    virtual bool IsSaveDialog() const { return false; }

private:
    std::string file_name_;
    std::string initial_dir_;
    std::string filter_;
    int filter_index_ = 1;
    std::string default_ext_;
    std::string title_;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}
    bool IsSaveDialog() const override { return true; }
};

// Answers Execute in place of a person: returns whether a file was "chosen" and sets it.
using FileDialogResponder = std::function<bool(TOpenDialog& dialog)>;
// Installs a responder (empty: none) and returns the previous one.
FileDialogResponder set_file_dialog_responder(FileDialogResponder responder);

// The colour dialog: Color is the colour shown first and, after a choice, the colour chosen.
// CustomColors holds the sixteen custom colours as the form library keeps them, lines
// "ColorA=FFFFFF" to "ColorP=…" with the colour word in hexadecimal; a choice may change them.
class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* owner);
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    TStrings* CustomColors() const { return custom_colors_.get(); }
    // The custom colour of a letter 'A'..'P' (clNone when it is not set or not a number).
    TColor CustomColor(char letter) const;
    void SetCustomColor(char letter, TColor color);
    // True when a colour was chosen (Color and CustomColors then hold the choice).
    bool Execute();

private:
    TColor color_ = clBlack;
    std::unique_ptr<TStrings> custom_colors_;
};

// Answers TColorDialog::Execute in place of a person: returns whether a colour was chosen.
using ColorDialogResponder = std::function<bool(TColorDialog& dialog)>;
// Installs a responder (empty: none) and returns the previous one.
ColorDialogResponder set_color_dialog_responder(ColorDialogResponder responder);
