/*
 * Both scripts work alike: the constructor installs a responder that uses up a queue from the
 * front and records what it saw, and the destructor puts the previous responder back. Scripts that
 * overlap must therefore end in reverse order of creation.
 */
#include "platform/forms_modal.h"

ModalScript::ModalScript() {
    previous_ = set_modal_responder([this](TCustomForm& form) {
        seen_.push_back(form.Name());
        if (steps_.empty()) {
            ++unexpected_;
            form.Close();
            return;
        }
        // Taken off the queue before it runs, so a step that opens another modal form gives that
        // form the next step, not itself.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        ++handled_;
        step(form);
    });
}

ModalScript::~ModalScript() { set_modal_responder(std::move(previous_)); }

FileDialogScript::FileDialogScript() {
    previous_ = set_file_dialog_responder([this](TOpenDialog& dialog) {
        asked_.push_back({dialog.Name(), dialog.InitialDir(), dialog.FileName(), dialog.FilterIndex(),
                          dialog.IsSaveDialog()});
        if (answers_.empty()) {
            ++unexpected_;
            return false;
        }
        const Answer a = answers_.front();
        answers_.pop_front();
        if (!a.chosen) return false;
        dialog.SetFileName(a.file_name);
        // 0, the default of choose, keeps the dialog's own filter.
        if (a.filter_index > 0) dialog.SetFilterIndex(a.filter_index);
        return true;
    });
}

FileDialogScript::~FileDialogScript() { set_file_dialog_responder(std::move(previous_)); }

void FileDialogScript::choose(const std::string& file_name, int filter_index) {
    answers_.push_back({true, file_name, filter_index});
}

void FileDialogScript::cancel() { answers_.push_back({false, {}, 0}); }
